#ifndef TOOLS_MOX_CONFIGURE_SILENT_INSTALL_H_
#define TOOLS_MOX_CONFIGURE_SILENT_INSTALL_H_

// The environment variable whose presence, with any value, chooses silent mode.
inline constexpr char kSilentInstallVariable[] = "vekSilentInstall";

// Silent mode: merges "VEK_TOOLKIT_URL" (as "toolkitUrl"), "VEK_OUIDS" (split at every ","
// into "ouIds") and "VEK_PROXY_URL" (as "config"."httpsProxy") into the file that
// "VEK_CONFIG_FILE_NAME" names; unset or empty values are left out, and with none of them
// nothing is read or written. False, with the reason logged and the file as it was, when
// the file cannot be read, parsed, merged into or written.
bool updateConfigFromShell();

#endif  // TOOLS_MOX_CONFIGURE_SILENT_INSTALL_H_
