// Android haptics: the view system's standard key-press feedback on the activity's view, reached
// through SDL's access to the Java side. Every type gives the same feedback.

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <memory>

#include "haptics/HapticsManager.h"

namespace PellHaptics::Haptics {
namespace {

// The constructor does all the Java look-ups once and keeps the view and the method ID, so a pulse
// costs a single Java call. If a look-up fails, the members stay null and Trigger returns early.
class HapticsAndroid : public HapticsBase {
public:
    HapticsAndroid() {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env) return;
        jclass constants = env->FindClass("android/view/HapticFeedbackConstants");
        if (constants) {
            jfieldID key = env->GetStaticFieldID(constants, "VIRTUAL_KEY", "I");
            if (key) HapticFeedbackConstantsKey = env->GetStaticIntField(constants, key);
            env->DeleteLocalRef(constants);
        }
        // A failed class or field look-up leaves a Java exception pending, and most JNI calls are
        // not allowed until it is cleared. The key then keeps its initial value.
        ClearException(env);
        // The player view: the activity window's decor view.
        jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!activity) return;
        jclass activityClass = env->GetObjectClass(activity);
        jmethodID getWindow = env->GetMethodID(activityClass, "getWindow", "()Landroid/view/Window;");
        jobject window = getWindow ? env->CallObjectMethod(activity, getWindow) : nullptr;
        if (window) {
            jclass windowClass = env->GetObjectClass(window);
            jmethodID getDecorView = env->GetMethodID(windowClass, "getDecorView", "()Landroid/view/View;");
            jobject view = getDecorView ? env->CallObjectMethod(window, getDecorView) : nullptr;
            if (view) {
                // The local reference is deleted below, so only a global one keeps the view usable
                // for later Trigger calls. The destructor has to release it.
                m_playerView = env->NewGlobalRef(view);
                jclass viewClass = env->GetObjectClass(view);
                m_performHapticFeedback = env->GetMethodID(viewClass, "performHapticFeedback", "(I)Z");
                env->DeleteLocalRef(viewClass);
                env->DeleteLocalRef(view);
            }
            env->DeleteLocalRef(windowClass);
            env->DeleteLocalRef(window);
        }
        env->DeleteLocalRef(activityClass);
        env->DeleteLocalRef(activity);
        // Covers the whole chain above: after a failed look-up or call the null checks skip to the
        // clean-up, and DeleteLocalRef is allowed while an exception is pending.
        ClearException(env);
    }
    ~HapticsAndroid() override {
        if (!m_playerView) return;
        if (JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) env->DeleteGlobalRef(m_playerView);
    }
    // A copy would share the global reference, and both destructors would delete it.
    HapticsAndroid(const HapticsAndroid&) = delete;
    HapticsAndroid& operator=(const HapticsAndroid&) = delete;

    bool IsSupported() override { return true; }

    void Trigger(std::int32_t) override {
        if (!m_playerView || !m_performHapticFeedback) return;
        // Fetched for each call and not stored, because a JNIEnv is valid only on its own thread.
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env) return;
        env->CallBooleanMethod(m_playerView, m_performHapticFeedback, HapticFeedbackConstantsKey);
        // An exception left by the feedback call would otherwise still be pending at the next JNI
        // call.
        ClearException(env);
    }

    std::int32_t HapticFeedbackConstantsKey = 1;  // VIRTUAL_KEY's documented value until read

private:
    static void ClearException(JNIEnv* env) {
        if (env->ExceptionCheck()) env->ExceptionClear();
    }

    jobject m_playerView = nullptr;
    jmethodID m_performHapticFeedback = nullptr;
};

}  // namespace

std::unique_ptr<HapticsBase> CreatePlatformHaptics() { return std::make_unique<HapticsAndroid>(); }

}  // namespace PellHaptics::Haptics
