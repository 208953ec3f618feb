#include "host/HostOptions.h"

#include <charconv>

namespace host {

const char* HostUsage() {
    return "usage: play [--headless] [--frames N] [--data-dir DIR] [--scene PATH] [--screenshot FILE] [--size WxH]\n"
           "            [--autoplay [--until-level N] [--careless]]\n"
           "  --headless      no window; fixed frame time of 1/60 s, as fast as the machine runs\n"
           "  --frames N      stop after N frames\n"
           "  --data-dir DIR  where the preference store and log files live\n"
           "  --scene PATH    first scene to load (an asset path such as Scenes/Smoke)\n"
           "  --screenshot FILE  render offscreen (no display needed) and save the last frame as PNG\n"
           "  --size WxH      window size in pixels (default 540x960)\n"
           "  --autoplay      a bot plays the game by tapping\n"
           "  --careless      with --autoplay: the bot taps without aiming, so levels are lost\n"
           "  --until-level N with --autoplay: play from the stored level until level N is finished, print\n"
           "                  one line per level and exit 0 (1 if a level took more than 10 attempts)\n"
           "  F1 in the window shows or hides the frame-time overlay\n";
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
                error = "--frames needs a whole number of at least 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--careless") {
            o.careless = true;
        } else if (a == "--until-level") {
            const std::string* v = value("--until-level");
            if (!v) return std::nullopt;
            int n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || end != v->data() + v->size() || n < 1) {
                error = "--until-level needs a level number of at least 1, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.untilLevel = n;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--size") {
            const std::string* v = value("--size");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            const char* end = v->data() + v->size();
            auto [xAt, ec1] = std::from_chars(v->data(), end, w);
            bool ok = ec1 == std::errc() && xAt != end && (*xAt == 'x' || *xAt == 'X');
            if (ok) {
                auto [hEnd, ec2] = std::from_chars(xAt + 1, end, h);
                ok = ec2 == std::errc() && hEnd == end;
            }
            if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), not \"" + *v + "\"";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.careless && !o.autoplay) {
        error = "--careless needs --autoplay";
        return std::nullopt;
    }
    if (o.untilLevel && !o.autoplay) {
        error = "--until-level needs --autoplay";
        return std::nullopt;
    }
    return o;
}

}  // namespace host
