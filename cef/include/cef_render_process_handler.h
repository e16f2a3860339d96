#ifndef CEF_INCLUDE_CEF_RENDER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_RENDER_PROCESS_HANDLER_H_

#include "include/cef_base.h"

// Callbacks of a render process. The pages of this framework run in the engine's own render
// processes, so none of these is called in the browser process.
class CefRenderProcessHandler : public virtual CefBaseRefCounted {};

#endif  // CEF_INCLUDE_CEF_RENDER_PROCESS_HANDLER_H_
