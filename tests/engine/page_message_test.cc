/*
 * Sends messages between a page and the browser side in both directions and checks that names,
 * typed arguments, shared bytes and order survive. The pages install an onmessage handler that
 * writes what arrives into the title, and two of them also send a message as they load. The client
 * records incoming messages, and a test waits for the first, inspects it, replies through the main
 * frame and reads the reply back as a title event.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/browser_test.h"
#include "include/cef_process_message.h"
#include "include/cef_shared_process_message_builder.h"

namespace engine_test {
namespace {

// A page that sends typed arguments when it loads and shows what comes back in its title.
constexpr char kMessagePage[] = R"(<title>ready</title><script>
__cefRenderer.onmessage = function(name, args, shared) {
  document.title = name + ':' + JSON.stringify(args) + ':' + shared;
};
__cefRenderer.send('typed', ['text', true, 7, 2.5, null, [1, 'x'], {k: 'v'},
                             {__cef_binary: 'AQID'}]);
</script>)";

// The base64 text stands for the bytes 0, 1, 2, 3, which the shared memory test compares.
constexpr char kSharedPage[] = R"(<title>ready</title><script>
__cefRenderer.onmessage = function(name, args, shared) {
  document.title = name + ':' + args[0].__cef_binary + ':' + shared;
};
__cefRenderer.sendShared('region', 'AAECAw==');
</script>)";

// Adds the name of each message that comes to its title.
constexpr char kOrderPage[] = R"(<title>ready</title><script>
__cefRenderer.onmessage = (name) => { document.title += ',' + name; };
</script>)";

class PageMessageTest : public BrowserTest {
 protected:
  PageMessageTest() {
    server_.AddPage("/typed", kMessagePage);
    server_.AddPage("/shared", kSharedPage);
    server_.AddPage("/order", kOrderPage);
  }

  // Returns the first message the client has received, or null if none comes in time. The message
  // is not taken out, so a second call returns the same one.
  CefRefPtr<CefProcessMessage> WaitForMessage() {
    if (!RunUntil([&] { return !client_->messages().empty(); }))
      return nullptr;
    return client_->messages().front();
  }
};

TEST_F(PageMessageTest, PageMessagesArriveWithTypedArgumentsAndAnswersReachThePage) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/typed"));
  ASSERT_TRUE(browser);
  CefRefPtr<CefProcessMessage> message = WaitForMessage();
  ASSERT_TRUE(message);
  EXPECT_TRUE(client_->HasEvent("Message main typed renderer"));
  EXPECT_TRUE(message->IsReadOnly());
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // Asserted because the checks below index up to 7.
  ASSERT_EQ(args->GetSize(), 8u);
  EXPECT_EQ(args->GetString(0), "text");
  EXPECT_EQ(args->GetType(1), VTYPE_BOOL);
  EXPECT_TRUE(args->GetBool(1));
  // JavaScript has a single number type, so the type here follows from the value: 7 arrives as an
  // int and 2.5 as a double.
  EXPECT_EQ(args->GetType(2), VTYPE_INT);
  EXPECT_EQ(args->GetInt(2), 7);
  EXPECT_EQ(args->GetType(3), VTYPE_DOUBLE);
  EXPECT_EQ(args->GetDouble(3), 2.5);
  EXPECT_EQ(args->GetType(4), VTYPE_NULL);
  EXPECT_EQ(args->GetList(5)->GetString(1), "x");
  EXPECT_EQ(args->GetDictionary(6)->GetString("k"), "v");
  // The page wraps bytes in an object with the key __cef_binary and base64 text; it arrives as a
  // binary value, not as a dictionary like argument 6.
  ASSERT_EQ(args->GetType(7), VTYPE_BINARY);
  const uint8_t expected_bytes[] = {1, 2, 3};
  ASSERT_EQ(args->GetBinary(7)->GetSize(), 3u);
  EXPECT_EQ(std::memcmp(args->GetBinary(7)->GetRawData(), expected_bytes, 3), 0);

  CefRefPtr<CefProcessMessage> answer = CefProcessMessage::Create("answer");
  CefRefPtr<CefListValue> answer_args = answer->GetArgumentList();
  answer_args->SetInt(0, 42);
  // A quote, a backslash, a two-byte UTF-8 letter and a newline: characters that break the message
  // if it is not escaped on its way into the page.
  answer_args->SetString(1, "b\"a\\ck \xC3\xA9\n");
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetDouble(0, 2.5);
  list->SetNull(1);
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  // The values are filled from the inside out: the dictionary before it goes into the list, and
  // the list before it goes into the answer.
  dictionary->SetBool("k", true);
  dictionary->SetBinary("b", CefBinaryValue::Create(expected_bytes, 3));
  list->SetDictionary(2, dictionary);
  answer_args->SetList(2, list);
  browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, answer);
  // Sending uses the message up, so it can't be changed or sent again.
  EXPECT_FALSE(answer->IsValid());
  // The title is the JSON text the page made of the arguments, so the escapes appear as JSON
  // writes them. The key "b" comes before "k" although it was set later, and the closing false
  // says that the message was not shared.
  EXPECT_TRUE(client_->WaitForEvent(
      "Title answer:[42,\"b\\\"a\\\\ck \xC3\xA9\\n\",[2.5,null,{\"b\":{\"__cef_binary\":\"AQID\"},"
      "\"k\":true}]]:false"));
  CloseAll(client_);
}

TEST_F(PageMessageTest, SharedMessagesCarryTheirBytesBothWays) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/shared"));
  ASSERT_TRUE(browser);
  CefRefPtr<CefProcessMessage> message = WaitForMessage();
  ASSERT_TRUE(message);
  // A shared message carries a memory region in place of an argument list, so callers have to
  // check which one they got.
  EXPECT_FALSE(message->GetArgumentList());
  CefRefPtr<CefSharedMemoryRegion> region = message->GetSharedMemoryRegion();
  ASSERT_TRUE(region);
  const uint8_t expected_bytes[] = {0, 1, 2, 3};
  ASSERT_EQ(region->Size(), 4u);
  EXPECT_EQ(std::memcmp(region->Memory(), expected_bytes, 4), 0);

  CefRefPtr<CefSharedProcessMessageBuilder> builder =
      CefSharedProcessMessageBuilder::Create("reply", 2);
  // Only the first of the two bytes is written; the other keeps its initial 0. The bytes FF 00 are
  // "/wA=" in base64, and the closing true in the title marks the message as shared.
  static_cast<uint8_t*>(builder->Memory())[0] = 0xFF;
  browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, builder->Build());
  EXPECT_TRUE(client_->WaitForEvent("Title reply:/wA=:true"));
  CloseAll(client_);
}

TEST_F(PageMessageTest, MessagesAndScriptsReachThePageInTheOrderTheyWereSent) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/order"));
  ASSERT_TRUE(browser);
  // The page's handler has to be installed before the first message is sent.
  ASSERT_TRUE(client_->WaitForEvent("LoadEnd main 200"));
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  frame->SendProcessMessage(PID_RENDERER, CefProcessMessage::Create("first"));
  // Placed between messages because scripts and messages are separate calls that could overtake
  // each other. Each step appends to the title, so it passes through "ready,first" and
  // "ready,first,script", and the final text matches only if the sending order was kept.
  frame->ExecuteJavaScript("document.title += ',script'", CefString(), 0);
  frame->SendProcessMessage(PID_RENDERER, CefProcessMessage::Create("second"));
  frame->SendProcessMessage(PID_RENDERER, CefProcessMessage::Create("third"));
  EXPECT_TRUE(client_->WaitForEvent("Title ready,first,script,second,third"));
  CloseAll(client_);
}

}  // namespace
}  // namespace engine_test
