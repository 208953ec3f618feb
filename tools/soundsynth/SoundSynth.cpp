// Writes the game's sounds as 16-bit mono WAV files at 44,100 Hz into the folder given on the
// command line. Every sound is computed from fixed seeds, so each run writes the same bytes.
//
// Sections: building blocks (noise, oscillators, filters, envelopes) · voices (the ragdoll's
// grunts and cries) · effects · music · output

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

using Buffer = std::vector<float>;

// Rounds to the nearest frame rather than truncating, so 0.12 s gives 5292 frames even if the
// product lands just below that.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * RATE)); }

// ============================================================================================
// Building blocks
// ============================================================================================

// A small deterministic generator (xorshift), so the files do not depend on the C library.
class Noise {
public:
    // A state of 0 would stay 0 through every shift and xor, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    // Uniform in -1..1.
    float Next() {
        // The three shifts belong together and in this order; changing one changes every
        // noise-based sound.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it: a state
        // of 2^31 gives 0.
        return static_cast<float>(m_state) / 2147483648.f - 1.f;
    }

private:
    std::uint32_t m_state;
};

// Note 69 is 440 Hz and each 12 steps double the pitch, so 81 gives 880 Hz and 60 about 261.6 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Band-limited sawtooth and square by polyBLEP: phase in 0..1, dt the phase step per frame.
double PolyBlep(double t, double dt) {
    // The first frame after the jump: the correction runs from -1 at the jump to 0 one step later.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The last frame before the jump, where the correction climbs from 0 towards 1. Together the
    // two branches round off the step that would otherwise alias.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
// At phase 0 the raw ramp is -1 and the correction is -1, so the result is 0, the middle of the
// jump from 1 to -1.
double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }
double Square(double phase, double dt) {
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // The falling edge at phase 0.5 is handled by shifting the phase half a cycle, which moves
    // that edge to 0. The sign is reversed because this edge goes down while the one at phase 0
    // goes up.
    v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    return v;
}

// Biquad filters (direct form I) after the usual cookbook formulas.
class Biquad {
public:
    static Biquad LowPass(double hz, double q) { return Make(hz, q, 0); }
    static Biquad BandPass(double hz, double q) { return Make(hz, q, 1); }
    static Biquad HighPass(double hz, double q) { return Make(hz, q, 2); }
    // Moves the centre without resetting the state (for sweeps).
    void Retune(double hz, double q) {
        // Only the coefficients are copied. The four past samples stay as they are, so a sweep
        // carries on from the current signal instead of clicking at each retune.
        Biquad b = Make(hz, q, m_kind);
        m_b0 = b.m_b0, m_b1 = b.m_b1, m_b2 = b.m_b2, m_a1 = b.m_a1, m_a2 = b.m_a2;
    }
    float Process(float x) {
        double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older sample must be overwritten first: setting m_x1 before m_x2 would lose the
        // previous input, and the same holds for the outputs.
        m_x2 = m_x1, m_x1 = x, m_y2 = m_y1, m_y1 = y;
        return static_cast<float>(y);
    }

private:
    static Biquad Make(double hz, double q, int kind) {
        // Keeps the frequency between 10 and 19,845 Hz, below half the sample rate, where the
        // formulas would break down. Callers can therefore sweep or multiply a pitch freely; q
        // must still be above 0.
        hz = std::clamp(hz, 10.0, RATE * 0.45);
        double w = TAU * hz / RATE, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        double b0, b1, b2;
        // Kind 0 is low-pass, 1 band-pass and 2 high-pass. The band-pass form has a gain of 1 at
        // its centre whatever q is, so q changes the width and not the peak level.
        if (kind == 0) b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        else if (kind == 1) b0 = alpha, b1 = 0, b2 = -alpha;
        else b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        double a0 = 1 + alpha;
        Biquad f;
        f.m_kind = kind;
        // Everything is divided by a0, so Process can leave that coefficient out.
        f.m_b0 = b0 / a0, f.m_b1 = b1 / a0, f.m_b2 = b2 / a0, f.m_a1 = -2 * c / a0, f.m_a2 = (1 - alpha) / a0;
        return f;
    }
    int m_kind = 0;
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Attack, then exponential decay to silence: amplitude at t seconds.
double Strike(double t, double attack, double decay) {
    // An attack of 0 skips the ramp and starts at full level without dividing by zero. After the
    // attack the level falls to about 37% with every further decay seconds; it approaches 0 but
    // does not reach it, so callers that need a clean end add a Fade.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Linear attack, hold, linear release over a note of the given length.
double Gate(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    // Taking the smaller ramp lets attack and release overlap in a short note, which then stays
    // below 1. Brass with a length of 0.16, attack 0.04 and release 0.15 peaks at about 0.84.
    return std::min(a, r);
}

// Adds src into dst at frame `at`; with wrap, what runs past the end continues at the start
// (for seamless loops).
void MixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap = false) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        if (j >= dst.size()) {
            // Without wrap the rest of src is dropped; dst does not grow, so its length must be
            // chosen to hold the tails.
            if (!wrap) break;
            j %= dst.size();
        }
        // Sums may exceed 1 here. The finished mix is scaled by Normalise, so gains only matter
        // relative to each other.
        dst[j] += src[i] * gain;
    }
}

void Normalise(Buffer& b, float peak) {
    float max = 0.f;
    for (float v : b) max = std::max(max, std::fabs(v));
    // A silent buffer is left alone, which avoids dividing by zero. Otherwise the scale works both
    // ways, raising quiet sounds as well as lowering loud ones.
    if (max > 0.f)
        for (float& v : b) v *= peak / max;
}

// Short fades at both ends, so no sound starts or stops with a click.
void Fade(Buffer& b, double inSeconds, double outSeconds) {
    // Fades longer than the buffer are cut to its length. The very first and last samples become
    // exactly 0 when both fades cover at least one frame.
    std::size_t in = std::min(Frames(inSeconds), b.size()), out = std::min(Frames(outSeconds), b.size());
    for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

// ============================================================================================
// Voices: a glottal buzz through three vowel formants, with a pitch contour
// ============================================================================================

struct Vowel {
    // Centre frequencies of the three formants in Hz; Voice glides from one set to another.
    double f1, f2, f3;
};
constexpr Vowel UH{640, 1190, 2390};
constexpr Vowel AH{800, 1250, 2600};
constexpr Vowel OH{500, 900, 2400};
constexpr Vowel EH{550, 1770, 2490};

// pitch(t) in Hz; amp(t) 0..1; breath is the share of noise.
Buffer Voice(double seconds, const std::function<double(double)>& pitch, const std::function<double(double)>& amp,
             Vowel from, Vowel to, double breath, std::uint32_t seed) {
    Buffer out(Frames(seconds));
    Noise noise(seed);
    // Three band-pass filters run side by side on the same source. The higher ones get a larger q,
    // which makes them narrower for their frequency.
    Biquad f1 = Biquad::BandPass(from.f1, 5), f2 = Biquad::BandPass(from.f2, 7), f3 = Biquad::BandPass(from.f3, 9);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE, k = t / seconds;
        // The formants move every 64 frames, about 1.5 ms, which spares the sine and cosine on the
        // frames between. k runs from 0 to 1 over the sound, so the vowel reaches `to` at the end.
        if (i % 64 == 0) {
            f1.Retune(from.f1 + (to.f1 - from.f1) * k, 5);
            f2.Retune(from.f2 + (to.f2 - from.f2) * k, 7);
            f3.Retune(from.f3 + (to.f3 - from.f3) * k, 9);
        }
        double hz = pitch(t), dt = hz / RATE;
        // The phase is summed step by step because the pitch varies; multiplying the current pitch
        // by t would make the phase jump when the pitch moves. One subtraction is enough to wrap
        // it while the pitch stays below the sample rate.
        phase += dt;
        if (phase >= 1) phase -= 1;
        float src = static_cast<float>((1 - breath) * Saw(phase, dt) + breath * noise.Next());
        // The fixed weights make the higher formants quieter, and the amplitude is applied after
        // the filters so that it shapes their ringing too.
        float v = 1.0f * f1.Process(src) + 0.6f * f2.Process(src) + 0.25f * f3.Process(src);
        out[i] = static_cast<float>(v * amp(t));
    }
    return out;
}

// A short effort sound: quick attack, a falling pitch, a throaty vowel.
Buffer Grunt(double startHz, double endHz, double seconds, Vowel vowel, std::uint32_t seed) {
    // The square root makes the pitch drop quickly at first: from 150 to 105 Hz, half the drop
    // (127.5 Hz) is done after a quarter of the time. The vowel slides to UH whatever it starts
    // as.
    auto b = Voice(
        seconds, [=](double t) { return startHz + (endHz - startHz) * std::sqrt(t / seconds); },
        [=](double t) { return Strike(t, 0.015, seconds * 0.35); }, vowel, UH, 0.25, seed);
    // Level first, then fade: scaling does not disturb the zero ends, and the fades can only lower
    // the peak.
    Normalise(b, 0.85f);
    Fade(b, 0.002, 0.03);
    return b;
}

// A startled "whoa": rising, then falling.
Buffer Yelp(double baseHz, double seconds, std::uint32_t seed) {
    auto b = Voice(
        seconds,
        [=](double t) {
            double k = t / seconds;
            // The sine arch peaks at 1.8 times the base about 36% of the way in and is back at the
            // base by 71%, where the clamp holds it: 260 Hz rises to 468 and returns. The last
            // term adds a wobble of 6 Hz either way, six times a second.
            return baseHz * (1.0 + 0.8 * std::sin(PI * std::min(1.0, k * 1.4))) + 6 * std::sin(TAU * 6 * t);
        },
        [=](double t) { return Gate(t, seconds, 0.03, seconds * 0.4); }, OH, AH, 0.12, seed);
    Normalise(b, 0.85f);
    Fade(b, 0.002, 0.03);
    return b;
}

// A long falling cry with a widening vibrato.
Buffer Cry(double startHz, double endHz, double seconds, std::uint32_t seed) {
    auto b = Voice(
        seconds,
        [=](double t) {
            double k = t / seconds;
            // The glide is geometric, so equal times cover equal musical intervals: from 340 to
            // 150 Hz the halfway pitch is about 226 Hz, not 245. The vibrato depth grows with k
            // from 0 to 3%.
            return startHz * std::pow(endHz / startHz, k) * (1.0 + 0.03 * k * std::sin(TAU * 5.5 * t));
        },
        [=](double t) { return Gate(t, seconds, 0.05, seconds * 0.5); }, AH, UH, 0.15, seed);
    Normalise(b, 0.85f);
    Fade(b, 0.002, 0.05);
    return b;
}

// ============================================================================================
// Effects
// ============================================================================================

Buffer Explosion() {
    Buffer out(Frames(1.6));
    Noise noise(11);
    Biquad low = Biquad::LowPass(1800, 0.7);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        // The cutoff sinks from 2650 Hz towards 150 Hz, so the blast starts bright and ends as a
        // dull rumble.
        if (i % 64 == 0) low.Retune(2500 * std::exp(-t * 3) + 150, 0.7);
        // Starts at 125 Hz and settles near 35 Hz.
        double hz = 35 + 90 * std::exp(-t * 9);  // the thump drops in pitch
        phase += hz / RATE;
        double thump = std::sin(TAU * phase) * Strike(t, 0.004, 0.22);
        double rumble = low.Process(noise.Next()) * Strike(t, 0.002, 0.45);
        // About 0.75% of frames pass the threshold and draw a second value as the spark's height.
        // The generator is shared with the rumble, so adding or removing a draw changes all the
        // noise after it.
        double crackle = (noise.Next() > 0.985f ? noise.Next() : 0.0) * Strike(t, 0.0, 0.25);
        out[i] = static_cast<float>(0.9 * thump + 1.2 * rumble + 0.5 * crackle);
    }
    Normalise(out, 0.95f);
    Fade(out, 0.001, 0.2);
    return out;
}

// The ragdoll dropping into a barrel: a hollow, resonant knock with a short sucking whoosh.
Buffer EnterBarrel() {
    Buffer out(Frames(0.45));
    Noise noise(23);
    Biquad whoosh = Biquad::BandPass(2000, 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        if (i % 64 == 0) whoosh.Retune(2200 * std::exp(-t * 6) + 300, 2);
        // The two tones stand in a ratio of 1.65, not a whole number, which gives a knock rather
        // than a note. The upper one dies first.
        double body = std::sin(TAU * 180 * t) * Strike(t, 0.002, 0.09) + 0.5 * std::sin(TAU * 297 * t) * Strike(t, 0.002, 0.06);
        // The air takes 30 ms to swell against 2 ms for the knock, so it is heard just behind it.
        double air = whoosh.Process(noise.Next()) * Strike(t, 0.03, 0.08);
        out[i] = static_cast<float>(body + 1.5 * air);
    }
    Normalise(out, 0.9f);
    Fade(out, 0.001, 0.05);
    return out;
}

// A body landing: a dull low thud with a little slap on top.
Buffer Impact(double thudHz, double decay, double slap, std::uint32_t seed) {
    // Six decay times leave the thud at roughly a quarter of a percent, so little is cut off. A
    // decay of 0.06 gives 0.36 s.
    Buffer out(Frames(decay * 6));
    Noise noise(seed);
    Biquad low = Biquad::LowPass(900, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        // The pitch begins at 1.6 times thudHz, 112 Hz for 70, and settles within a fraction of a
        // second.
        double hz = thudHz * (1 + 0.6 * std::exp(-t * 40));
        double thud = std::sin(TAU * hz * t) * Strike(t, 0.002, decay);
        double hit = low.Process(noise.Next()) * Strike(t, 0.001, decay * 0.5) * slap;
        out[i] = static_cast<float>(thud + hit);
    }
    Normalise(out, 0.9f);
    Fade(out, 0.0005, 0.03);
    return out;
}

// A bell-like note: a few inharmonic partials that die away at different rates.
Buffer Bell(double hz, double seconds) {
    Buffer out(Frames(seconds));
    // Each row holds a multiple of the pitch, a level and a share of the decay time. The higher
    // partials are quieter and fade sooner, so the note mellows as it rings.
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {3.01, 0.25, 0.4}, {4.2, 0.12, 0.25}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE, v = 0;
        for (auto& p : partials) v += p[1] * std::sin(TAU * hz * p[0] * t) * Strike(t, 0.004, seconds * 0.3 * p[2]);
        out[i] = static_cast<float>(v);
    }
    // Returned at its raw level, since WinJingle normalises the whole mix.
    return out;
}

Buffer WinJingle() {
    Buffer out(Frames(1.8));
    const double notes[] = {72, 76, 79, 84};  // C E G C, rising
    // Notes start 0.12 s apart and overlap. The fourth starts at 0.36 s and lasts 1.2 s, ending at
    // 1.56 s, inside the 1.8 s buffer.
    for (int n = 0; n < 4; ++n) MixInto(out, Bell(NoteHz(notes[n]), n == 3 ? 1.2 : 0.6), Frames(0.12 * n), n == 3 ? 1.f : 0.7f);
    for (double midi : {76.0, 79.0}) MixInto(out, Bell(NoteHz(midi), 1.2), Frames(0.36), 0.4f);  // final chord
    Normalise(out, 0.9f);
    Fade(out, 0.001, 0.1);
    return out;
}

Buffer Pop() {
    Buffer out(Frames(0.12));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        // The pitch climbs from 350 to 1750 Hz in the first 40 ms and then holds, which makes the
        // bubble-like snap.
        phase += (350 + 1400 * std::min(1.0, t / 0.04)) / RATE;
        out[i] = static_cast<float>(std::sin(TAU * phase) * Strike(t, 0.002, 0.03));
    }
    Normalise(out, 0.85f);
    Fade(out, 0.0005, 0.01);
    return out;
}

// Soft square tones, one after another.
Buffer Blips(const std::vector<double>& notes, double each, float peak) {
    // Each note rings 0.05 s into the next, and the buffer has the same extra for the last one:
    // two notes of 0.07 s need 0.19 s.
    Buffer out(Frames(each * notes.size() + 0.05));
    for (std::size_t n = 0; n < notes.size(); ++n) {
        double hz = NoteHz(notes[n]), phase = 0, dt = hz / RATE;
        Buffer note(Frames(each + 0.05));
        // A fresh filter per note, set at four times its pitch, takes the edge off the square wave
        // evenly for high and low notes.
        Biquad soft = Biquad::LowPass(hz * 4, 0.7);
        for (std::size_t i = 0; i < note.size(); ++i) {
            phase += dt;
            if (phase >= 1) phase -= 1;
            double t = double(i) / RATE;
            note[i] = static_cast<float>(soft.Process(static_cast<float>(Square(phase, dt))) * Strike(t, 0.003, each * 0.5));
        }
        MixInto(out, note, Frames(each * n), 1.f);
    }
    Normalise(out, peak);
    Fade(out, 0.0005, 0.01);
    return out;
}

// The tap on any control: a tiny wooden tick.
Buffer Click() {
    Buffer out(Frames(0.04));
    Noise noise(31);
    Biquad band = Biquad::BandPass(2500, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        out[i] = static_cast<float>((std::sin(TAU * 1800 * t) + 0.8 * band.Process(noise.Next())) * Strike(t, 0.0005, 0.006));
    }
    Normalise(out, 0.7f);
    Fade(out, 0.0002, 0.005);
    return out;
}

// One letter of typed text: a very short voiced blip.
Buffer Talk() {
    // The pitch slips from 520 to 478 Hz over the 0.07 s.
    auto b = Voice(0.07, [](double t) { return 520 - 600 * t; }, [](double t) { return Strike(t, 0.004, 0.025); }, EH,
                   AH, 0.05, 41);
    Normalise(b, 0.6f);
    Fade(b, 0.0005, 0.01);
    return b;
}

// A brass-like note: a sawtooth whose brightness swells with the note, with late vibrato.
Buffer Brass(double hz, double seconds) {
    Buffer out(Frames(seconds));
    Biquad tone = Biquad::LowPass(hz * 2, 0.9);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        double env = Gate(t, seconds, 0.04, 0.15);
        // The cutoff follows the envelope, from 1.5 times the pitch when quiet to 6.5 times at
        // full level.
        if (i % 64 == 0) tone.Retune(hz * (1.5 + 5 * env), 0.9);
        // The vibrato grows over the first 0.4 s to 0.6%, so short notes stay almost straight.
        double f = hz * (1 + 0.006 * std::min(1.0, t / 0.4) * std::sin(TAU * 5.5 * t)), dt = f / RATE;
        phase += dt;
        if (phase >= 1) phase -= 1;
        out[i] = static_cast<float>(tone.Process(static_cast<float>(Saw(phase, dt))) * env);
    }
    return out;
}

Buffer Fanfare() {
    Buffer out(Frames(2.0));
    // Each row is note, start and length in seconds. The last note ends at 1.93 s, within the 2 s
    // buffer.
    const double notes[][3] = {{67, 0.0, 0.16}, {67, 0.18, 0.16}, {72, 0.36, 0.3}, {76, 0.7, 0.25}, {79, 0.98, 0.95}};
    for (auto& n : notes) MixInto(out, Brass(NoteHz(n[0]), n[2]), Frames(n[1]), 1.f);
    // Two quieter notes start and end with the last one and turn it into a chord.
    for (double midi : {72.0, 76.0}) MixInto(out, Brass(NoteHz(midi), 0.95), Frames(0.98), 0.6f);
    Normalise(out, 0.9f);
    Fade(out, 0.001, 0.1);
    return out;
}

// ============================================================================================
// Music: loops whose note tails wrap round to the start, so the end joins the beginning
// ============================================================================================

Buffer Kick() {
    Buffer out(Frames(0.3));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        // The drop from 160 to 50 Hz gives the beat its punch; the summed phase keeps the sweep
        // smooth.
        phase += (50 + 110 * std::exp(-t * 30)) / RATE;
        out[i] = static_cast<float>(std::sin(TAU * phase) * Strike(t, 0.001, 0.08));
    }
    return out;
}

// Noise above 1200 Hz makes the rattle, and a 190 Hz tone that fades sooner gives the body. The
// drum voices are not normalised; Compose sets their balance by its gains.
Buffer Snare(std::uint32_t seed) {
    Buffer out(Frames(0.2));
    Noise noise(seed);
    Biquad high = Biquad::HighPass(1200, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        out[i] = static_cast<float>(0.7 * high.Process(noise.Next()) * Strike(t, 0.001, 0.05) +
                                    0.4 * std::sin(TAU * 190 * t) * Strike(t, 0.001, 0.03));
    }
    return out;
}

Buffer Hat(std::uint32_t seed) {
    Buffer out(Frames(0.05));
    Noise noise(seed);
    Biquad high = Biquad::HighPass(7000, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(high.Process(noise.Next()) * Strike(double(i) / RATE, 0.0005, 0.012));
    return out;
}

// A plucked bass or lead note: a filtered sawtooth or square with a quick decay.
Buffer Pluck(double hz, double seconds, double brightness, bool square) {
    Buffer out(Frames(seconds));
    Biquad tone = Biquad::LowPass(hz * brightness, 1.2);
    double phase = 0, dt = hz / RATE;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        // The cutoff closes from 1 + brightness times the pitch down towards the pitch itself.
        // With brightness 3 it starts at four times, with 6 at seven times.
        if (i % 64 == 0) tone.Retune(hz * (1 + brightness * std::exp(-t * 12)), 1.2);
        phase += dt;
        if (phase >= 1) phase -= 1;
        float raw = static_cast<float>(square ? Square(phase, dt) : Saw(phase, dt));
        // The gate opens in 3 ms and closes over the last 50 ms, so notes need no separate Fade.
        out[i] = static_cast<float>(tone.Process(raw) * Gate(t, seconds, 0.003, 0.05) * (0.6 + 0.4 * std::exp(-t * 6)));
    }
    return out;
}

// A soft chord pad: detuned sines.
Buffer Pad(const std::vector<double>& notes, double seconds) {
    Buffer out(Frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE, v = 0;
        for (double n : notes) {
            double hz = NoteHz(n);
            // The copy detuned by 0.3% drifts in and out of step with the main tone, a slow beat
            // of about 0.8 Hz at note 60. A third sine adds the octave.
            v += std::sin(TAU * hz * t) + 0.5 * std::sin(TAU * hz * 1.003 * t) + 0.2 * std::sin(TAU * hz * 2 * t);
        }
        out[i] = static_cast<float>(v * Gate(t, seconds, 0.3, 0.4));
    }
    return out;
}

struct Song {
    double bpm;
    int bars;
    // Must hold at least one chord with at least one note, because Compose divides by the size and
    // reads the root.
    std::vector<std::vector<double>> chords;  // one per bar, repeating; the first note is the root
    // Must not be empty, for the same reason.
    std::vector<double> melody;               // one note per eighth, 0 for a rest; repeating
    bool drums;
    float leadGain;
};

Buffer Compose(const Song& song) {
    const double beat = 60.0 / song.bpm;
    // Exactly the bars and no tail: 120 beats a minute and 8 bars give 16 s, and what rings past
    // that wraps to the start.
    Buffer out(Frames(beat * 4 * song.bars));
    for (int bar = 0; bar < song.bars; ++bar) {
        const auto& chord = song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
        const double barStart = bar * 4 * beat;
        // The pad lasts 0.3 s beyond its bar, so neighbouring chords cross-fade and the last one
        // fades out over the first. The low gain offsets the many sines summed in it.
        MixInto(out, Pad(chord, 4 * beat + 0.3), Frames(barStart), 0.05f, true);
        for (int eighth = 0; eighth < 8; ++eighth) {
            double at = barStart + eighth * beat / 2;
            // The bass plays an octave below the root, with a fifth above that on the fourth and
            // eighth eighths: root 48 gives 36, then 43.
            double bass = chord[0] - 12 + ((eighth % 4 == 3) ? 7 : 0);
            if (song.drums || eighth % 2 == 0) MixInto(out, Pluck(NoteHz(bass), beat / 2 * 0.9, 3, false), Frames(at), 0.35f, true);
            // Counts eighths through the whole song, so a melody of 32 notes repeats every four
            // bars.
            double lead = song.melody[static_cast<std::size_t>(bar * 8 + eighth) % song.melody.size()];
            if (lead > 0) MixInto(out, Pluck(NoteHz(lead), beat * 0.45, 6, true), Frames(at), song.leadGain, true);
            if (song.drums) {
                // Kick on beats 1 and 3, snare on 2 and 4, and a hat on every eighth, softer
                // between the beats. The seeds depend on the position, so hits differ slightly yet
                // repeat exactly on each run.
                if (eighth % 4 == 0) MixInto(out, Kick(), Frames(at), 0.9f, true);
                if (eighth % 4 == 2) MixInto(out, Snare(static_cast<std::uint32_t>(100 + bar * 8 + eighth)), Frames(at), 0.5f, true);
                MixInto(out, Hat(static_cast<std::uint32_t>(500 + bar * 8 + eighth)), Frames(at), eighth % 2 ? 0.15f : 0.25f, true);
            }
        }
    }
    // No Fade here: fading the ends would leave a gap each time the loop comes round.
    Normalise(out, 0.8f);
    return out;
}

Buffer MusicMain() {
    // 120 beats a minute, 8 bars of 4/4: 16 s. I-V-vi-IV in C with a bouncy square lead.
    return Compose({120,
                    8,
                    {{48, 55, 64}, {43, 50, 59}, {45, 52, 60}, {41, 48, 57}},
                    {72, 0, 76, 79, 76, 0, 72, 74, 71, 0, 74, 79, 74, 0, 71, 67, 72, 0, 76, 72, 69, 0, 72, 76,
                     77, 0, 76, 74, 72, 0, 69, 0, 72, 0, 76, 79, 84, 0, 79, 76, 74, 0, 71, 74, 79, 0, 74, 71,
                     72, 0, 69, 72, 76, 0, 72, 69, 65, 69, 72, 77, 76, 74, 72, 0},
                    true,
                    0.22f});
}

Buffer MusicMenu() {
    // Calmer: 90 beats a minute, 8 bars (21.3 s), no drums, a sparse lead.
    return Compose({90,
                    8,
                    {{45, 52, 60}, {41, 48, 57}, {48, 55, 64}, {43, 50, 59}},
                    {69, 0, 0, 72, 0, 0, 76, 0, 77, 0, 0, 76, 0, 0, 72, 0, 72, 0, 0, 74, 0, 0, 76, 0, 74, 0, 0, 71, 0, 0, 67, 0},
                    false,
                    0.15f});
}

// ============================================================================================
// Output
// ============================================================================================

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // Lowest byte first, independent of the machine's own byte order: 44,100 (0xAC44) in 2 bytes
    // becomes 44 AC.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool WriteWav(const std::filesystem::path& file, const Buffer& samples) {
    std::vector<std::uint8_t> out;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, RATE, 4);
    // Bytes per second, then bytes per frame and bits per sample; these must agree with the mono
    // 16-bit layout.
    PutLe(out, RATE * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (float v : samples) {
        // Clamping comes before the conversion because a value beyond 16 bits would wrap into a
        // loud click. Full scale maps to 32,767 and -32,767.
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists is fine. The error code is not examined: if the folder cannot
    // be made, the first WriteWav fails and reports it.
    std::filesystem::create_directories(dir, ec);

    // Pairs each file name with its maker. Nothing is computed until the loop calls a maker, so
    // one sound is held at a time. The numbered variants differ in pitch, length or vowel and in
    // their seed.
    const std::pair<const char*, std::function<Buffer()>> sounds[] = {
        {"CannonExplosion", Explosion},
        {"EnterBarrel", EnterBarrel},
        {"Grunt1", [] { return Grunt(150, 105, 0.32, UH, 1); }},
        {"Grunt2", [] { return Grunt(125, 90, 0.38, AH, 2); }},
        {"Grunt3", [] { return Grunt(175, 120, 0.28, OH, 3); }},
        {"Impact1", [] { return Impact(70, 0.06, 0.8, 4); }},
        {"Impact2", [] { return Impact(55, 0.08, 1.2, 5); }},
        {"Impact3", [] { return Impact(90, 0.05, 0.6, 6); }},
        {"OffEdge1", [] { return Yelp(260, 0.7, 7); }},
        {"OffEdge2", [] { return Yelp(310, 0.6, 8); }},
        {"Death1", [] { return Cry(340, 150, 1.1, 9); }},
        {"Death2", [] { return Cry(290, 120, 1.3, 10); }},
        {"Win", WinJingle},
        {"Pop", Pop},
        {"ButtonPositive", [] { return Blips({79, 84}, 0.07, 0.6f); }},
        {"ButtonNegative", [] { return Blips({67, 60}, 0.09, 0.6f); }},
        {"AutoButton", Click},
        {"Talk", Talk},
        {"NewRecord", Fanfare},
        {"MusicMain", MusicMain},
        {"MusicMenu", MusicMenu},
    };
    for (const auto& [name, make] : sounds) {
        const auto file = dir / (std::string(name) + ".wav");
        if (!WriteWav(file, make())) {
            std::fprintf(stderr, "soundsynth: cannot write %s\n", file.string().c_str());
            // Stops at the first failure, leaving the files already written in place.
            return 1;
        }
    }
    return 0;
}
