#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/alert.h"
#include "platform/main_thread.h"
#include "platform/test_input.h"

namespace platform {
namespace {

// Acts on the alert once it is on screen, from the loop that its RunModal runs. An alert
// that the action left open fails the test and is answered, so that nothing hangs.
void WhenAlertShows(std::function<void(QMessageBox* box)> action) {
  PostDelayedToMainThread(
      [action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
          WhenAlertShows(action);
          return;
        }
        action(box);
        QPointer<QMessageBox> guarded(box);
        PostDelayedToMainThread(
            [guarded] {
              if (!guarded || !guarded->isVisible())
                return;
              ADD_FAILURE() << "The alert was not answered";
              guarded->buttons().front()->click();
            },
            5000);
      },
      5);
}

QAbstractButton* ButtonTitled(QMessageBox* box, const std::string& title) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text().toStdString() == title)
      return button;
  }
  ADD_FAILURE() << "No button " << title;
  return nullptr;
}

TEST(AlertTest, RunModalAnswersWithThePressedButton) {
  struct Case {
    std::vector<std::string> buttons;
    std::string press;  // a title, or "Escape"
    int response;
  };
  const Case cases[] = {
      {{"Quit and Install"}, "Quit and Install", kAlertFirstButtonReturn},
      {{"No", "Yes"}, "Yes", kAlertSecondButtonReturn},
      {{"A", "B", "C", "D"}, "D", kAlertFirstButtonReturn + 3},
      {{}, "OK", kAlertFirstButtonReturn},
      {{"Save", "Cancel"}, "Escape", kAlertSecondButtonReturn},
      {{"Quit"}, "Escape", kAlertFirstButtonReturn},
  };
  for (const Case& c : cases) {
    Alert alert;
    alert.SetMessageText("Error");
    alert.SetInformativeText("Could not <b>unpack</b> the update");
    alert.SetAlertStyle(AlertStyle::kCritical);
    alert.SetWindowTitle("VEK TESSARY Uninstaller");
    for (const std::string& title : c.buttons)
      alert.AddButton(title);
    WhenAlertShows([&c](QMessageBox* box) {
      EXPECT_EQ(box->text().toStdString(), "Error");
      EXPECT_EQ(box->informativeText().toStdString(), "Could not <b>unpack</b> the update");
      EXPECT_EQ(box->windowTitle().toStdString(), "VEK TESSARY Uninstaller");
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
          EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
      }
      if (c.press == "Escape")
        QTest::keyClick(box, Qt::Key_Escape);
      else if (QAbstractButton* button = ButtonTitled(box, c.press))
        button->click();
    });
    EXPECT_EQ(alert.RunModal(), c.response) << c.press;
  }
}

TEST(AlertTest, ClosingTheWindowDoesNotAnswerAnAlertWithSeveralButtons) {
  Alert alert;
  alert.AddButton("No");
  alert.AddButton("Yes");
  WhenAlertShows([](QMessageBox* box) {
    box->close();
    QTest::keyClick(box, Qt::Key_Escape);
    WhenAlertShows([](QMessageBox* box) { ButtonTitled(box, "No")->click(); });
  });
  EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn);
}

TEST(AlertTest, TestsSeeTheAlertOnScreenAndPressItsButtons) {
  EXPECT_EQ(testing::CurrentAlert(), std::nullopt);
  EXPECT_FALSE(testing::PressAlertButton("Quit"));
  Alert alert;
  alert.SetMessageText("Downloading Update");
  alert.SetInformativeText("Download completed.");
  alert.AddButton("Quit and Install");
  alert.AddButton("Later");
  WhenAlertShows([](QMessageBox*) {
    const std::optional<testing::ShownAlert> shown = testing::CurrentAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message_text, "Downloading Update");
    EXPECT_EQ(shown->informative_text, "Download completed.");
    EXPECT_THAT(shown->button_titles, ::testing::UnorderedElementsAre("Quit and Install", "Later"));
    EXPECT_FALSE(testing::PressAlertButton("Quit"));
    EXPECT_TRUE(testing::PressAlertButton("Later"));
  });
  EXPECT_EQ(alert.RunModal(), kAlertSecondButtonReturn);
}

TEST(AlertTest, ModalHandlerAnswersInPlaceOfShowingTheAlert) {
  std::vector<std::string> seen;
  Alert::SetModalHandlerForTesting([&](const Alert& alert) {
    seen = alert.ButtonTitles();
    seen.push_back(alert.MessageText());
    seen.push_back(alert.InformativeText());
    return kAlertSecondButtonReturn;
  });
  Alert alert;
  alert.SetMessageText("Warning");
  alert.SetInformativeText("Are you sure you want to uninstall this product?");
  alert.AddButton("No");
  alert.AddButton("Yes");
  EXPECT_EQ(alert.RunModal(), kAlertSecondButtonReturn);
  Alert::SetModalHandlerForTesting(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"No", "Yes", "Warning",
                                            "Are you sure you want to uninstall this product?"}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace platform
