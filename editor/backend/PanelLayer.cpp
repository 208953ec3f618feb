/*
 * Runs a Dear ImGui context on the engine's current SDL window, feeding it input and drawing its
 * output as plain triangles. SDL events arrive through a filter that holds a raw pointer to the
 * layer's Impl, which also keeps back close requests until TakeCloseRequest collects them. A frame
 * is BeginFrame, then the panels' ImGui calls, then EndFrame. Construct the layer once the window
 * and its GL context are current: without a window there is no platform input and SetTitle does
 * nothing.
 */
#include "editor/backend/PanelLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <cctype>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace editor {

// Lives on the heap at a fixed address, which SDL needs for the event filter's data. It owns the
// font texture, since ImGui is given just a raw pointer to it.
struct PanelLayer::Impl {
    std::shared_ptr<engine::Texture> font;
    SDL_Window* window = nullptr;
    std::function<bool()> holdClose;
    bool closeHeld = false;
};

namespace {

// Every platform event reaches the panels as it is queued; the engine's window still handles it,
// except a close request held for the editor to ask about.
int FilterEvent(void* data, SDL_Event* event) {
    auto* impl = static_cast<PanelLayer::Impl*>(data);
    const bool close = event->type == SDL_QUIT ||
                       (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE);
    if (close && impl->holdClose && impl->holdClose()) {
        impl->closeHeld = true;
        // Zero makes SDL drop the event, so neither ImGui nor the engine's window sees the held
        // close.
        return 0;
    }
    if (ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(event);
    return 1;
}

engine::Color ColorOf(ImU32 c) {
    return {static_cast<float>(c & 0xff) / 255.f, static_cast<float>((c >> 8) & 0xff) / 255.f,
            static_cast<float>((c >> 16) & 0xff) / 255.f, static_cast<float>((c >> 24) & 0xff) / 255.f};
}

}  // namespace

PanelLayer::PanelLayer() : m_impl(std::make_unique<Impl>()) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the same every time; nothing written beside the game
    ImGui::StyleColorsDark();
    m_impl->window = SDL_GL_GetCurrentWindow();
    if (m_impl->window) ImGui_ImplSDL2_InitForOpenGL(m_impl->window, SDL_GL_GetCurrentContext());
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    m_impl->font = std::make_shared<engine::Texture>(
        width, height, engine::Texture::Format::RGBA8,
        std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4));
    // EndFrame casts this ID back to engine::Texture, so any other image given to ImGui must be
    // such a pointer too.
    io.Fonts->SetTexID(static_cast<ImTextureID>(m_impl->font.get()));
    SDL_SetEventFilter(FilterEvent, m_impl.get());
}

PanelLayer::~PanelLayer() {
    // The filter goes first because it uses both Impl and the ImGui context; the backend shuts
    // down while that context still exists.
    SDL_SetEventFilter(nullptr, nullptr);
    if (m_impl->window) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void PanelLayer::HoldCloseWhile(std::function<bool()> hold) { m_impl->holdClose = std::move(hold); }

bool PanelLayer::TakeCloseRequest() {
    const bool held = m_impl->closeHeld;
    m_impl->closeHeld = false;
    return held;
}

bool PanelLayer::LetterPressed(char letter) {
    // SDL names letter keys by their lowercase character. On a French AZERTY layout 'A' gives the
    // scancode SDL calls Q, because that is where the key sits.
    const SDL_Scancode key = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(letter))));
    return key != SDL_SCANCODE_UNKNOWN && ImGui::IsKeyPressed(static_cast<int>(key));
}

void PanelLayer::SetTitle(const std::string& title) {
    if (m_impl->window) SDL_SetWindowTitle(m_impl->window, title.c_str());
}

void PanelLayer::BeginFrame(float deltaTime) {
    ImGuiIO& io = ImGui::GetIO();
    if (m_impl->window) ImGui_ImplSDL2_NewFrame();
    // Set after the SDL backend, which writes its own measured time here. ImGui needs a positive
    // step, so 0 becomes 1/60 s.
    io.DeltaTime = deltaTime > 0.f ? deltaTime : 1.f / 60.f;
    ImGui::NewFrame();
}

void PanelLayer::EndFrame(int drawableWidth, int drawableHeight) {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    auto* device = engine::detail::GraphicsDevice::Current();
    if (!device || !data || data->DisplaySize.x <= 0.f) return;
    // The viewport is in pixels and the projection in points, so a 1280-point width fills a
    // 2560-pixel drawable at double scale.
    device->SetViewport({0, 0, drawableWidth, drawableHeight});
    const ImVec2 o = data->DisplayPos, s = data->DisplaySize;
    // Points to clip space, y down.
    const engine::Mat4 transform = glm::ortho(o.x, o.x + s.x, o.y + s.y, o.y, -1.f, 1.f);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            // The device has no scissor: a triangle wholly outside its clip rectangle is left out,
            // which is enough for scrolled lists of text.
            const ImVec4 clip = cmd.ClipRect;
            std::vector<engine::detail::ColorVertex> vertices;
            vertices.reserve(cmd.ElemCount);
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawVert* v[3];
                for (int k = 0; k < 3; ++k) v[k] = &list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i + k]];
                float minX = v[0]->pos.x, maxX = minX, minY = v[0]->pos.y, maxY = minY;
                for (auto* p : v) {
                    minX = std::min(minX, p->pos.x), maxX = std::max(maxX, p->pos.x);
                    minY = std::min(minY, p->pos.y), maxY = std::max(maxY, p->pos.y);
                }
                if (maxX < clip.x - 0.5f || minX > clip.z + 0.5f || maxY < clip.y - 0.5f || minY > clip.w + 0.5f) continue;
                // A triangle reaching more than 2 points past the top or bottom is dropped whole.
                // With a clip from y 100 to 200, one spanning 96 to 108 goes and one spanning 99
                // to 111 stays.
                if (minY < clip.y - 2.f || maxY > clip.w + 2.f) continue;  // half-scrolled rows
                for (auto* p : v)
                    vertices.push_back({engine::Vec3(p->pos.x, p->pos.y, 0.f), engine::Vec2(p->uv.x, 1.f - p->uv.y), ColorOf(p->col)});
            }
            if (vertices.empty()) continue;
            device->DrawTriangles(vertices, static_cast<const engine::Texture*>(cmd.GetTexID()), transform,
                                  engine::detail::BlendMode::ALPHA, false);
        }
    }
}

}  // namespace editor
