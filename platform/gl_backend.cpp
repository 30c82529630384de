// The real device: an SDL2 window with an OpenGL 2.1 compatibility context,
// drawing in immediate mode under an orthographic projection with y down.
//
// Index: set-up · display · state · textures · drawing · read-back · events
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include "platform/app.h"
#include "platform/gfx_internal.h"
#include "platform/input.h"

namespace plat::detail {

namespace {

// The SDL2 and OpenGL device behind GfxDevice. Open always closes first and builds a fresh window
// and context, then InitState sets the y-down pixel projection and the default colour and blend.
// The device caches whether texturing is on and which texture is bound, so UseTexture can skip
// repeated GL calls; Close and texture deletion keep that cache in step.
class GLDevice final : public GfxDevice {
public:
    // ---- set-up ------------------------------------------------------------------------
    bool InitVideo(std::string* error) {
        // Open, StartVideo and Modes all come here; the flag is set only after success, so a
        // failed or refused start is retried on the next call.
        if (videoInit_) return true;
        // Set before the subsystem starts, so the click that gives the window focus also reaches
        // the game as a mouse event.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // StartVideo and Modes pass no error string; only Open receives the reason.
            if (error) *error = std::string("no video: ") + SDL_GetError();
            return false;
        }
        // May throw, and it does so before the flag below is set, so video is not marked as
        // started.
        RefuseUnseenDisplay();
        videoInit_ = true;
        return true;
    }

    // With no display to reach (DISPLAY unset or pointing at no server, or
    // the server refusing the connection), SDL falls back to a driver that
    // draws where no one looks: the game would run its first screens with
    // no window and no word until killed. Such a driver is only right when
    // it was asked for by name, as the display tests do.
    static void RefuseUnseenDisplay() {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        // Any driver named in the environment, even one that shows nothing, is accepted as it
        // stands.
        if (asked && *asked) return;
        const char* driver = SDL_GetCurrentVideoDriver();
        // A null driver name becomes empty, matches none of the shown drivers and is refused.
        const std::string name = driver ? driver : "";
        // SDL spells some names in capitals ("KMSDRM").
        static const char* const kShown[] = {"x11", "wayland", "windows", "cocoa", "kmsdrm"};
        // Case-insensitive, so "KMSDRM" matches "kmsdrm".
        for (const char* shown : kShown)
            if (SDL_strcasecmp(name.c_str(), shown) == 0) return;
        // Shut down before throwing, so that any later InitVideo starts SDL video from scratch.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const std::string text = "No display to show the game on: the only video driver that started was \"" + name +
                                 "\", which shows no window. Start the game from a desktop session (on X, with "
                                 "DISPLAY naming a running server).";
        Notify(text, 1);
        RuntimeErrorException refusal(text);
        // The text has already gone to Notify, so the exception is marked as told.
        refusal.told = true;
        throw refusal;
    }

    // ---- display -----------------------------------------------------------------------
    bool Open(int width, int height, int depth, int hertz, std::string& error) override {
        // Every Open starts from no window and no context, and any failure below leaves the device
        // closed, so Ready is false.
        Close();
        if (!InitVideo(&error)) return false;
        // These attributes take effect for the window and context created after them. No depth
        // buffer is asked for because InitState turns off the depth test.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

        // A nonzero depth means full screen. For example, Open(800, 600, 0, 60) opens a window,
        // and Open(800, 600, 32, 60) asks for an 800x600 display mode.
        const bool fullScreen = depth != 0;
        Uint32 flags = SDL_WINDOW_OPENGL;
        // The window is kept hidden until its display mode is set, and is shown below.
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN;
        window_ = SDL_CreateWindow(AppTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags);
        if (!window_) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        if (fullScreen) {
            SDL_DisplayMode want{}, got{};
            want.w = width;
            want.h = height;
            want.refresh_rate = hertz;
            // A negative (failed) display index falls back to display 0.
            const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
            // The size must match exactly, but the refresh rate may differ. Asking for 1024x768 at
            // 75 Hz and getting 1024x768 at 60 Hz is accepted; getting 1280x720 is refused.
            if (!SDL_GetClosestDisplayMode(display, &want, &got) || got.w != width || got.h != height ||
                SDL_SetWindowDisplayMode(window_, &got) != 0) {
                error = "no full-screen mode of " + std::to_string(width) + "x" + std::to_string(height);
                Close();
                return false;
            }
            SDL_ShowWindow(window_);
        }
        // GL calls need a current context, so InitState runs only after it is made current.
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("no OpenGL context: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Vsync starts off; only SetVsync turns it on.
        SDL_GL_SetSwapInterval(0);
        // PumpEvents uses this to ignore window events from earlier windows.
        windowId_ = SDL_GetWindowID(window_);
        width_ = width;
        height_ = height;
        InitState();
        // Applies the cursor choice ShowCursor remembered, even when it was made before any window
        // existed.
        SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
        // Without this, no SDL_TEXTINPUT events reach InputChar.
        SDL_StartTextInput();
        return true;
    }

    // The context is deleted before the window it was made on. The cached binding is cleared
    // because texture names die with the context; InitState resets textureOn_ on the next Open.
    void Close() override {
        if (context_) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        windowId_ = 0;
        boundTexture_ = 0;
    }

    bool Ready() const override { return context_ != nullptr; }
    bool StartVideo() override { return InitVideo(nullptr); }

    // Only display 0 is listed.
    std::vector<testing::Mode> Modes() override {
        std::vector<testing::Mode> modes;
        if (!InitVideo(nullptr)) return modes;
        const int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m{};
            // Virtual displays may list a mode without a size.
            if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
            modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
        }
        return modes;
    }

    void Present() override {
        if (window_) SDL_GL_SwapWindow(window_);
    }

    // False when no context is open or when the driver refuses the swap interval.
    bool SetVsync(bool on) override { return context_ && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

    // Blocks until the GPU has finished every command submitted so far.
    void Finish() override {
        if (context_) glFinish();
    }

    // ---- state ----------------------------------------------------------------------------
    void InitState() {
        glViewport(0, 0, width_, height_);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The top edge is 0 and the bottom is height_, so one unit is one pixel and y grows
        // downward: (0, 0) is the top-left corner and (width_, height_) the bottom-right.
        glOrtho(0, width_, height_, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        // Keeps the cache in step with the glDisable above.
        textureOn_ = false;
        // Rows are tightly packed, matching the buffers built by DrawPixels, Grab and
        // PadToTexture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Each texel is multiplied by the current colour, so ApplyColor tints textured primitives
        // and its alpha scales theirs.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ApplyColor(255, 255, 255, 255);
        ApplyBlend(MASKBLEND);
    }

    void Clear(int r, int g, int b) override {
        glClearColor(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                     1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // At once, so that polygons drawn next take the colour.
    void ApplyColor(int r, int g, int b, int a) override {
        // Ignored before a context exists; InitState sets white once one does.
        if (!context_) return;
        glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
                   static_cast<GLubyte>(a));
    }

    void ApplyBlend(int mode) override {
        if (!context_) return;
        switch (mode) {
            // No mixing: texels whose alpha is below half are dropped, so alpha byte 127 is
            // dropped and 128 is kept.
            case MASKBLEND:
                glDisable(GL_BLEND);
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GEQUAL, 0.5f);
                break;
            case ALPHABLEND:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDisable(GL_ALPHA_TEST);
                break;
            case LIGHTBLEND:
                glEnable(GL_BLEND);
                // Additive: the source, scaled by its alpha, is added to what is already there.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                glDisable(GL_ALPHA_TEST);
                break;
            case SHADEBLEND:
                glEnable(GL_BLEND);
                // Multiplies the destination by the source colour: white leaves it unchanged and
                // black turns it black.
                glBlendFunc(GL_DST_COLOR, GL_ZERO);
                glDisable(GL_ALPHA_TEST);
                break;
            default:  // SOLIDBLEND and anything unknown
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                break;
        }
    }

    // Texture 0 means an untextured primitive, so texturing is turned off.
    void UseTexture(unsigned texture) {
        if (texture) {
            if (!textureOn_) glEnable(GL_TEXTURE_2D), textureOn_ = true;
            if (boundTexture_ != texture) glBindTexture(GL_TEXTURE_2D, texture), boundTexture_ = texture;
        } else if (textureOn_) {
            glDisable(GL_TEXTURE_2D);
            textureOn_ = false;
        }
    }

    // ---- textures -------------------------------------------------------------------------
    unsigned MakeTexture(const Pixmap& rgba, int texW, int texH, int flags) override {
        if (!context_ || texW <= 0 || texH <= 0) return 0;
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // Sizes beyond the driver's limit fail before any GL object is made.
        if (texW > maxSize || texH > maxSize) return 0;
        // The edge pixels repeated into the padding keep filtered samples near the picture's
        // border from taking on foreign colour.
        const std::vector<uint8_t> texels = PadToTexture(rgba, texW, texH);
        // Clears earlier errors left in the GL error queue.
        while (glGetError() != GL_NO_ERROR) {}  // only this upload's errors count below
        GLuint name = 0;
        glGenTextures(1, &name);
        if (!name) return 0;
        glBindTexture(GL_TEXTURE_2D, name);
        // The new name is now bound, so the cache must say so.
        boundTexture_ = name;
        const bool filtered = (flags & FILTEREDIMAGE) != 0, mipmapped = (flags & MIPMAPPEDIMAGE) != 0;
        const GLint mag = filtered ? GL_LINEAR : GL_NEAREST;
        // FILTERED with MIPMAPPED gives linear magnification and LINEAR_MIPMAP_LINEAR
        // minification. MIPMAPPED alone gives NEAREST and NEAREST_MIPMAP_NEAREST. Neither flag
        // gives NEAREST for both.
        const GLint min = mipmapped ? (filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        // Clamping stops samples at one edge from wrapping round to the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Automatic mipmap generation is core since OpenGL 1.4.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmapped ? GL_TRUE : GL_FALSE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &name);
            // GL unbinds a texture when it is deleted, so the cache falls back to 0.
            boundTexture_ = 0;
            return 0;
        }
        return name;
    }

    void FreeTexture(unsigned texture) override {
        if (!context_ || !texture) return;
        const GLuint name = texture;
        glDeleteTextures(1, &name);
        // Same reason: deleting a bound texture leaves nothing bound.
        if (boundTexture_ == texture) boundTexture_ = 0;
    }

    // ---- drawing --------------------------------------------------------------------------
    void Draw(const Prim& p) override {
        if (!context_) return;
        switch (p.type) {
            case Prim::TEXTURED:
                UseTexture(p.texture);
                // Four points make a quad; any other count makes one convex polygon. uv holds two
                // floats per point, just like xy.
                glBegin(p.n == 4 ? GL_QUADS : GL_POLYGON);
                for (int i = 0; i < p.n; ++i) {
                    glTexCoord2f(p.uv[2 * i], p.uv[2 * i + 1]);
                    glVertex2f(p.xy[2 * i], p.xy[2 * i + 1]);
                }
                glEnd();
                break;
            case Prim::FLAT:
                UseTexture(0);
                glBegin(p.n == 4 ? GL_QUADS : GL_POLYGON);
                for (int i = 0; i < p.n; ++i) glVertex2f(p.xy[2 * i], p.xy[2 * i + 1]);
                glEnd();
                break;
            case Prim::LINES:
                UseTexture(0);
                glBegin(GL_LINES);
                // Through the pixel centres, so a line covers the pixels it names.
                for (int i = 0; i < p.n; ++i) glVertex2f(p.xy[2 * i] + 0.5f, p.xy[2 * i + 1] + 0.5f);
                glEnd();
                break;
            case Prim::PIXMAP:
                // Drawn without the current colour or blend; see DrawPixels.
                DrawPixels(*p.pixmap, p.px, p.py);
                break;
        }
    }

    void DrawPixels(const Pixmap& pm, int x, int y) {
        // Only the visible part: a raster position off the screen draws nothing.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        // Clips to the screen. A 100-pixel-wide pixmap at x = -30 on a 640-pixel screen gives x0 =
        // 0 and x1 = 70, so 70 columns are drawn, starting at source column 30.
        const int x1 = std::min(x + pm.width, width_), y1 = std::min(y + pm.height, height_);
        if (x0 >= x1 || y0 >= y1) return;
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // Each clipped source row is converted into tightly packed RGBA.
        const int bpp = BytesPerPixel(pm.format);
        for (int row = 0; row < h; ++row)
            ConvertPixels(pm.Row(y0 - y + row) + static_cast<ptrdiff_t>(x0 - x) * bpp, pm.format,
                          rgba.data() + static_cast<size_t>(row) * w * 4, PF_RGBA, w);
        UseTexture(0);
        // A copy: the blend mode in force must neither mix nor (through its
        // alpha test) drop the pixels; it is back in force afterwards.
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glRasterPos2i(x0, y0);
        // GL writes pixel rows upward from the raster position. A zoom of -1 makes them run
        // downward from (x0, y0), so the pixmap's top row lands at the top.
        glPixelZoom(1.0f, -1.0f);
        glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPixelZoom(1.0f, 1.0f);
        // Restores the blend last set through the shared state; the colour is not touched here.
        ApplyBlend(State().blend);
    }

    // ---- read-back -------------------------------------------------------------------------
    PixmapPtr Grab(int x, int y, int width, int height) override {
        if (!context_) return nullptr;
        PixmapPtr out = CreatePixmap(width, height, PF_RGBA, 4);
        if (!out) return nullptr;
        // Parts of the request that lie off the screen keep this fill value.
        ClearPixels(out, 0xFF000000u);
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
        // A region entirely off the screen still returns the filled pixmap, not null.
        if (x0 >= x1 || y0 >= y1) return out;
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // Reads what has been drawn since the last present.
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom. With height_ = 600, y = 10 and height = 20, y1 is 30, so
        // 20 rows are read starting at GL row 570.
        glReadPixels(x0, height_ - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL rows run bottom-up; pixmaps top-down.
        for (int row = 0; row < h; ++row) {
            // The last row read is the topmost, so rows are copied in reverse.
            const uint8_t* src = rows.data() + static_cast<size_t>(h - 1 - row) * w * 4;
            std::memcpy(out->Row(y0 - y + row) + static_cast<ptrdiff_t>(x0 - x) * 4, src, static_cast<size_t>(w) * 4);
        }
        return out;
    }

    // ---- events ----------------------------------------------------------------------------
    void PumpEvents() override {
        // No events can arrive before SDL video has started.
        if (!videoInit_) return;
        // Every pump asks the X server for news, round trips included, and
        // SDL_PollEvent pumps again for each event it hands out. So: one pump
        // a call, and none when the last was under a millisecond ago (Flip
        // pumps, and the screen polls again right after it); an event that
        // slips in between is read on the next frame, not lost.
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first call always pumps; after that, one millisecond equals frequency/1000 counter
        // ticks.
        if (pumpedAt_ == 0 || now - pumpedAt_ >= SDL_GetPerformanceFrequency() / 1000) {
            SDL_PumpEvents();
            // Taken after the pump, so the pump's own duration does not count toward the
            // millisecond.
            pumpedAt_ = SDL_GetPerformanceCounter();
        }
        SDL_Event e;
        // Takes queued events without pumping again, unlike SDL_PollEvent.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (e.type) {
                case SDL_QUIT: InputQuit(); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Keys with no code of ours are still passed on, as 0.
                    InputKey(KeyFromSDL(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
                    break;
                case SDL_TEXTINPUT:
                    // Characters above 255 are dropped, and each remaining byte becomes one
                    // character.
                    for (unsigned char c : Utf8ToLatin1(e.text.text)) InputChar(c);
                    break;
                case SDL_MOUSEMOTION: InputMouseMove(e.motion.x, e.motion.y); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    // The position is updated first, so the press or release takes effect where it
                    // happened.
                    InputMouseMove(e.button.x, e.button.y);
                    const int b = e.button.button == SDL_BUTTON_LEFT    ? MOUSE_LEFT
                                  : e.button.button == SDL_BUTTON_RIGHT ? MOUSE_RIGHT
                                  : e.button.button == SDL_BUTTON_MIDDLE ? MOUSE_MIDDLE
                                                                         : 0;
                    InputMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_WINDOWEVENT:
                    // A window of an earlier display says goodbye as it goes.
                    if (e.window.windowID != windowId_) break;
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Only FOCUS_GAINED makes the game active again; a restore alone does not.
                        case SDL_WINDOWEVENT_MINIMIZED: InputActive(false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: InputActive(true); break;
                        // Closing the window counts as a quit request.
                        case SDL_WINDOWEVENT_CLOSE: InputQuit(); break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
    }

    void ShowCursor(bool show) override {
        // Remembered so that Open applies it to the next window, even while video is not started.
        cursorShown_ = show;
        if (videoInit_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    void WarpMouse(int x, int y) override {
        if (window_) SDL_WarpMouseInWindow(window_, x, y);
    }

private:
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Uint32 windowId_ = 0;
    // Zero means no pump yet, which forces the first one.
    Uint64 pumpedAt_ = 0;  // performance counter at the last pump
    int width_ = 0, height_ = 0;
    bool textureOn_ = false;
    // 0 means no texture is bound or the binding is not known.
    unsigned boundTexture_ = 0;
    bool cursorShown_ = true;
};

}  // namespace

// Each call returns a new device with video not started and no window.
GfxDevice* MakeGLDevice() { return new GLDevice; }

}  // namespace plat::detail
