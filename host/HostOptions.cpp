/*
 * Turns the command line into a HostOptions value in one pass from left to right, then checks the
 * combinations that no single option can judge alone. Options that take a value fetch the next
 * argument through one shared lambda, and a number has to use up its whole argument. The first
 * problem ends the parse with an empty result and a message in error, which main prints above the
 * usage text. When an option is repeated, the later value replaces the earlier one.
 */
#include "host/HostOptions.h"

#include <charconv>

namespace host {
namespace {

// "WIDTHxHEIGHT", each within [low, high].
bool ParseSize(const std::string& v, int low, int high, int& width, int& height) {
    // Parsed into locals first, so a refused size leaves width and height as they were.
    int w = 0, h = 0;
    const char* end = v.data() + v.size();
    auto [xAt, ec1] = std::from_chars(v.data(), end, w);
    // xAt is where the width stopped: in "540x960" it points at the x and w is 540. The test
    // against end comes before the read of *xAt, because for "540" there is no character left to
    // read.
    bool ok = ec1 == std::errc() && xAt != end && (*xAt == 'x' || *xAt == 'X');
    if (ok) {
        auto [hEnd, ec2] = std::from_chars(xAt + 1, end, h);
        // The height has to reach the end of the text, so "540x960px" is refused. "540x" is
        // refused too, since from_chars finds no digits.
        ok = ec2 == std::errc() && hEnd == end;
    }
    // Negative numbers parse, so the lower limit is what stops them. With limits 16 and 8192,
    // "16x8192" passes and "15x960" does not.
    if (!ok || w < low || h < low || w > high || h > high) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// The pieces form a single string literal, so the pointer stays valid for the whole run and nobody
// frees it. main prints it to stdout for --help and to stderr after a bad option.
const char* HostUsage() {
    return "usage: play [options]\n"
           "  --help             this list\n"
           "  --headless         no window; fixed frame time of 1/60 s, as fast as the machine runs\n"
           "  --frames N         stop after N frames (headless runs stop after 600 without it)\n"
           "  --size WxH         window or picture size in pixels (default 540x960)\n"
           "  --screenshot FILE  render offscreen (no display needed) and save the last frame as PNG\n"
           "  --record FILE.gif  write the run as an animated GIF (offscreen when headless or without a display)\n"
           "  --record-size WxH  the clip's size (default: the picture's, its longer side 480 pixels)\n"
           "  --record-fps N     the clip's frames per second of game time (default 15)\n"
           "  --autoplay         a bot plays the game by tapping\n"
           "  --careless         with --autoplay: the bot taps without aiming, so levels are lost\n"
           "  --until-level N    with --autoplay: play headless from the stored level until level N is\n"
           "                     finished, one line per level; exit 1 if a level took over 10 attempts\n"
           "  --level-report     headless: the bot plays every authored level (or up to --until-level N);\n"
           "                     one line each with its attempts, each cannon's share of good tap\n"
           "                     moments and the difficulty\n"
           "  --scene PATH       first scene to load (an asset path such as Scenes/HudGallery)\n"
           "  --edit PATH        open a level or template (Levels/Level07) in the authoring view\n"
           "  --select PATH      with --edit: select this object at start (Level07/Cannon1)\n"
           "  --check            with --edit: the bot checks the level from the start (C in the view;\n"
           "                     with --screenshot, give --frames enough for the result to show)\n"
           "  --data-dir DIR     where the preference store and log files live (default: the user's data folder)\n"
           "In a window: tap, click or press space to play; F1 shows the frame-time overlay.\n";
}

// args holds the arguments without the program name. On success error is left untouched, so
// callers test the result and not the text.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns the argument after the current one and moves i onto it, so that the loop's own
        // ++i then steps past both. The pointer leads into args. Null means there was no further
        // argument and error is already filled, so callers just return.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            long n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // Comparing end with the end of the text refuses "10s", which from_chars alone would
            // read as 10. 0 is allowed: the frame loop then stops before its first frame.
            if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
                error = "--frames needs a whole number of at least 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--careless") {
            o.careless = true;
        } else if (a == "--until-level") {
            const std::string* v = value("--until-level");
            if (!v) return std::nullopt;
            int n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // Starting at 1 keeps 0 free: main passes 0 to the level report when this option is
            // absent.
            if (ec != std::errc() || end != v->data() + v->size() || n < 1) {
                error = "--until-level needs a level number of at least 1, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.untilLevel = n;
        } else if (a == "--level-report") {
            o.levelReport = true;
            // No option sets headless back to false, so the order on the command line makes no
            // difference.
            o.headless = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--edit" || a == "--select") {
            // Two options share this branch, so the name for the error message is taken from the
            // argument itself.
            const std::string* v = value(a.c_str());
            if (!v) return std::nullopt;
            (a == "--edit" ? o.edit : o.select) = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            // An empty name has to be refused here, because main reads an empty screenshot string
            // as "none asked for".
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--size") {
            const std::string* v = value("--size");
            if (!v) return std::nullopt;
            if (!ParseSize(*v, 16, 8192, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not \"" + *v + "\"";
                return std::nullopt;
            }
            // Tells a typed 540x960 from the default of the same size.
            o.sizeGiven = true;
        } else if (a == "--record") {
            const std::string* v = value("--record");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--record needs a file name";
                return std::nullopt;
            }
            o.record = *v;
        } else if (a == "--record-size") {
            const std::string* v = value("--record-size");
            if (!v) return std::nullopt;
            // The lower limit of 16 means a given width is never 0, so 0 can stand for "not given"
            // in the check after the loop.
            if (!ParseSize(*v, 16, 2048, o.recordWidth, o.recordHeight)) {
                error = "--record-size needs WIDTHxHEIGHT in pixels (16 to 2048 each), not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--record-fps") {
            const std::string* v = value("--record-fps");
            if (!v) return std::nullopt;
            int n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || end != v->data() + v->size() || n < 1 || n > 50) {
                error = "--record-fps needs a whole number from 1 to 50, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.recordFps = n;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // These checks wait until the loop is done, so that --record may come after the options that
    // depend on it. A rate counts as given when it differs from the default: 20 without --record
    // is refused.
    if ((o.recordWidth || o.recordFps != 15) && o.record.empty()) {
        error = "--record-size and --record-fps need --record";
        return std::nullopt;
    }
    if (o.careless && !o.autoplay) {
        error = "--careless needs --autoplay";
        return std::nullopt;
    }
    // Autoplay and the level report both read the level, so either one is enough.
    if (o.untilLevel && !o.autoplay && !o.levelReport) {
        error = "--until-level needs --autoplay or --level-report";
        return std::nullopt;
    }
    return o;
}

}  // namespace host
