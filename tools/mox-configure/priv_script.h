#ifndef TOOLS_MOX_CONFIGURE_PRIV_SCRIPT_H_
#define TOOLS_MOX_CONFIGURE_PRIV_SCRIPT_H_

#include <string>
#include <vector>

#include "tools/common/privileged_script.h"

// Runs `path` with administrator rights (RunPrivilegedScript): with `arguments` when there
// are one to four of them, with none otherwise. The text is "" when the script wrote nothing
// or could not run.
ScriptResult privScript(const std::string& path, const std::vector<std::string>& arguments);

#endif  // TOOLS_MOX_CONFIGURE_PRIV_SCRIPT_H_
