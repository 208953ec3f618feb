#pragma once
// Number range mapping (global namespace).

struct MathHelper {
    // value mapped linearly from [inMin, inMax] onto [outMin, outMax], not limited to that range.
    static float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax) {
        return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
    }
    // As above, then below outMin gives outMin, otherwise above outMax gives outMax.
    static float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax) {
        float mapped = MapFloatUnclamped(value, inMin, inMax, outMin, outMax);
        if (mapped < outMin) return outMin;
        if (mapped > outMax) return outMax;
        return mapped;
    }
};
