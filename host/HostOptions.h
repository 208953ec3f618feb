#pragma once
// Options of the host program (not of the game): how it runs, where it keeps data, what it loads.

#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    std::string dataDir;         // empty: the per-user data folder
    std::string scene;           // empty: the first scene of the game
    std::string screenshot;      // render offscreen and save the last frame here as PNG
    std::string edit;            // open this level or template in the authoring view
    std::string select;          // with --edit: the object selected at start ("Level07/Cannon1")
    bool check = false;          // with --edit: the bot checks the level from the start
    bool sizeGiven = false;      // --size was given (the authoring view has its own default)
    int width = 540;             // window size in pixels (--size WxH)
    int height = 960;
    std::string record;          // write the run as an animated GIF here
    int recordWidth = 0;         // clip size (--record-size WxH); 0: the window's, longer side 480
    int recordHeight = 0;
    int recordFps = 15;          // clip frames per second of game time
    bool autoplay = false;            // the bot plays by tapping
    bool careless = false;            // with autoplay: the bot taps without aiming (to see a level lost)
    std::optional<int> untilLevel;    // with autoplay: play until this level is finished, then exit
    bool levelReport = false;         // the bot plays every level and prints each one's difficulty
    bool help = false;
};

// Parses argv; on a bad option returns nothing and fills error.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error);
const char* HostUsage();

}  // namespace host
