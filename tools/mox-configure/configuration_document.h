#ifndef TOOLS_MOX_CONFIGURE_CONFIGURATION_DOCUMENT_H_
#define TOOLS_MOX_CONFIGURE_CONFIGURATION_DOCUMENT_H_

#include <string>
#include <vector>

#include <json/value.h>

// The JSON document that mox-configure edits, and the file it merges with: read with its
// comments, changed only in the members it is told to set, written in the styled writer's
// layout and as a whole or not at all.
class ConfigurationDocument {
 public:
  enum class ReadResult {
    kRead,     // the file's document replaced this one
    kMissing,  // there is no file: the document stays as it was
    kFailed,   // the file cannot be read or is not JSON
  };

  // An empty (null) document for the file `configFileName`; "" names none.
  explicit ConfigurationDocument(std::string configFileName = std::string());

  const std::string& configFileName() const { return configFileName_; }

  // Reads the file into the document, its comments kept; logs "foo" when it parsed. With
  // kFailed, `error` says why.
  ReadResult readConfiguration(std::string* error);

  // Sets the string member `key` at the top level (`atRoot`) or in the top-level "config"
  // object (made when missing). False, changing nothing, when that place is not an object.
  bool replaceKey(const std::string& key, const std::string& value, bool atRoot = false);
  // Makes the member `key` exactly the array of `values`, in the same places. False, changing
  // nothing, when the place is not an object or the member holds something besides an array.
  bool replaceKey(const std::string& key, const std::vector<std::string>& values,
                  bool atRoot = false);

  // The document as styled JSON text.
  std::string jsonString() const;

  // Makes the folders that the file needs and replaces the file with jsonString() and a line
  // break (ReplaceFile). False, with the reason in `error` and the file as it was, otherwise.
  bool writeConfiguration(std::string* error) const;

 private:
  // The object whose member is set, or null when that place is not an object.
  Json::Value* Place(bool atRoot);

  std::string configFileName_;
  Json::Value configRoot_;
};

#endif  // TOOLS_MOX_CONFIGURE_CONFIGURATION_DOCUMENT_H_
