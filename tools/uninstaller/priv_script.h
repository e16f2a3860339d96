#ifndef TOOLS_UNINSTALLER_PRIV_SCRIPT_H_
#define TOOLS_UNINSTALLER_PRIV_SCRIPT_H_

#include <optional>
#include <string>

#include "tools/common/privileged_script.h"

// Runs `path` with administrator rights (RunPrivilegedScript), with `argument` as its one
// argument when there is one, logging each chunk of output. The text is `argument` when the
// script wrote nothing or could not run.
ScriptResult privScript(const std::string& path, const std::optional<std::string>& argument);

#endif  // TOOLS_UNINSTALLER_PRIV_SCRIPT_H_
