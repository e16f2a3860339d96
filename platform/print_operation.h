#ifndef PLATFORM_PRINT_OPERATION_H_
#define PLATFORM_PRINT_OPERATION_H_

#include <functional>
#include <string>

#include "platform/image.h"

namespace platform {

// Prints a picture of a page through the platform's print panel (the NSPrintOperation
// stand-in). Main thread only.
class PrintOperation {
 public:
  // Called by RunOperation in place of the print panel; returns the path of a PDF file to
  // print into, or "" to cancel. For tests, so that no panel waits for a person.
  using ModalHandler = std::function<std::string(const PrintOperation& operation)>;

  // Installs `handler` for every later RunOperation; an empty handler shows panels again.
  static void SetModalHandlerForTesting(ModalHandler handler);

  explicit PrintOperation(Image page) : page_(std::move(page)) {}

  const Image& Page() const { return page_; }

  // Shows the print panel application-modal and prints the page scaled to the sheets' width,
  // top to bottom onto as many sheets as its height needs. False when cancelled or when
  // nothing could be printed.
  bool RunOperation();

 private:
  const Image page_;
};

}  // namespace platform

#endif  // PLATFORM_PRINT_OPERATION_H_
