// The JavaScript half of the browser backend. Everything here calls the page
// object the module was started with (Module.qp6host, see web/qp6.js); the
// waits are Asyncify imports, so the program's stack sleeps while the
// browser runs.
#include "pc/backends/browser/browser_host.h"

#include <emscripten.h>

// The imports are C functions at file scope, named for this module. Their
// bodies are JavaScript, which the C++ formatter would break.
// clang-format off

EM_JS(void, qp6_js_present, (const void* rgba, int w, int h, int pointer_shown), {
    Module.qp6host.present(Module, HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, !!pointer_shown);
});

EM_ASYNC_JS(void, qp6_js_idle, (double max_ms), {
    await new Promise(function(resolve) {
        var timer = 0;
        var done = function() {
            if (Module.qp6wake !== done) return;
            Module.qp6wake = null;
            clearTimeout(timer);
            resolve();
        };
        Module.qp6wake = done;
        // A timer counts whole milliseconds and drops the fraction, so it is
        // rounded up: a wake before the moment asked for would only yield
        // again and again until it came. The browser holds nested timers to
        // 4 ms or more; a short sleep may run that long, which costs a poll
        // nothing and keeps the page's thread idle. A wait of no length
        // yields to the browser once.
        if (max_ms > 0) {
            timer = setTimeout(done, Math.ceil(max_ms));
        } else {
            var channel = new MessageChannel();
            channel.port1.onmessage = done;
            channel.port2.postMessage(0);
        }
    });
});

EM_JS(void, qp6_js_wake, (), {
    if (Module.qp6wake) Module.qp6wake();
});

EM_JS(void, qp6_js_frequency, (double hz, double late_ms), {
    Module.qp6host.frequency(Module, hz, late_ms);
});

EM_JS(int, qp6_js_storage_dirty, (), {
    return Module.qp6host.storageDirty(Module) ? 1 : 0;
});

EM_ASYNC_JS(void, qp6_js_sync, (), {
    await Module.qp6host.sync(Module);
});

EM_ASYNC_JS(int, qp6_js_shell, (const char* command), {
    return await Module.qp6host.shell(Module, UTF8ToString(command));
});

EM_JS(void, qp6_js_canvas_rect, (double* out), {
    var r = Module.canvas.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

EM_JS(void, qp6_js_title, (const char* title), {
    Module.qp6host.title(Module, UTF8ToString(title));
});

EM_JS(void, qp6_js_message, (const char* title, const char* text), {
    Module.qp6host.message(Module, UTF8ToString(title), UTF8ToString(text));
});

// clang-format on

namespace pc::browser {

void host_present(const std::uint32_t* rgba, int w, int h, bool pointer_shown) {
    qp6_js_present(rgba, w, h, pointer_shown ? 1 : 0);
}
void host_idle(double max_ms) {
    qp6_js_idle(max_ms);
}
void host_wake() {
    qp6_js_wake();
}
void host_frequency(double hz, double late_ms) {
    qp6_js_frequency(hz, late_ms);
}
bool host_storage_dirty() {
    return qp6_js_storage_dirty() != 0;
}
void host_sync() {
    qp6_js_sync();
}
int host_shell(const char* command) {
    return qp6_js_shell(command);
}
void host_canvas_rect(double out[4]) {
    qp6_js_canvas_rect(out);
}
void host_message(const char* title, const char* text) {
    qp6_js_message(title, text);
}
void host_title(const char* title) {
    qp6_js_title(title);
}

}  // namespace pc::browser
