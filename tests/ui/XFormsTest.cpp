// Web and mail links: what is opened and what refused, the program given by the caller,
// the registered program as the fallback with the link in place of "%1", and the warning.
#include "XForms.h"

#include "Rtl.Registry.h"

#include "../platform/UserEnvironment.h"
#include "../support/LauncherDouble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace XForms;

namespace {

// A message box that records its icon and default button and answers OK.
struct TMessageBox {
  static inline int Shown = 0;
  static inline TXMessageIcon Icon;
  static inline int32_t DefaultTag = 0;

  static int32_t Show(const QString& Text, const QString& Caption, const TXMessageIcon& AIcon, int32_t ADefaultTag,
                      Rtl::TClass CommandFrameClass) {
    ++Shown;
    Icon = AIcon;
    DefaultTag = ADefaultTag;
    return 1;
  }
};

class Links : public UserEnvironment {
protected:
  void SetUp() override {
    UserEnvironment::SetUp();
    // The desktop's associations are the test's own: none unless a test writes them.
    Set("XDG_DATA_DIRS", HomePath(QStringLiteral("system/share")));
    Set("XDG_CONFIG_DIRS", HomePath(QStringLiteral("system/xdg")));
    fPrevious = MessageDlgProc;
    MessageDlgProc = TMessageBox::Show;
    TMessageBox::Shown = 0;
  }
  void TearDown() override {
    MessageDlgProc = fPrevious;
    UserEnvironment::TearDown();
  }

  void WriteHomeFile(const QString& Relative, const QByteArray& Text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(HomePath(Relative)).path()));
    QFile file(HomePath(Relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
  }

  static void Register(const QString& Type, const QString& Command) {
    Rtl::TOwned registry(Rtl::New<Rtl::TRegistry>());
    ASSERT_TRUE(registry->OpenKey(QStringLiteral("Software\\Classes\\%1\\shell\\open\\command").arg(Type), true));
    registry->WriteString({}, Command);
  }

  TLauncherDouble fLauncher;

private:
  TXMessageDlgProc fPrevious = nullptr;
};

using TRequests = std::vector<TLauncherDouble::TRequest>;

TRequests Opened(const char* Link) { return {{QStringLiteral("open"), QString::fromUtf8(Link)}}; }

}  // namespace

TEST_F(Links, OnlyWebAddressesAreOpenedAsWebLinks) {
  const struct {
    const char* URL;
    const char* Opened;  // nullptr: refused
  } cases[] = {
      {"https://example.org/a", "https://example.org/a"},
      {"HTTP://example.org", "http://example.org"},
      {"www.example.org/a b", "http://www.example.org/a%20b"},
      {"localhost:8080/x", "http://localhost:8080/x"},
      {"http://example.org/\"quoted\" x", "http://example.org/%22quoted%22%20x"},
      {"/etc/passwd", nullptr},
      {"./run.sh", nullptr},
      {"~/run.sh", nullptr},
      {"file:///etc/passwd", nullptr},
      {"C:\\Windows\\notepad.exe", nullptr},
      {"javascript:alert(1)", nullptr},
      {"mailto:a@b.org", nullptr},
      {"ftp://example.org/", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    fLauncher.Requests.clear();
    TMessageBox::Shown = 0;
    EXPECT_EQ(OpenURL(QString::fromUtf8(c.URL)), c.Opened != nullptr) << c.URL;
    EXPECT_EQ(fLauncher.Requests, c.Opened ? Opened(c.Opened) : TRequests{}) << c.URL;
    EXPECT_EQ(TMessageBox::Shown, c.Opened ? 0 : 1) << c.URL;
  }
}

TEST_F(Links, OnlyTextsThatBeginWithTheMailPrefixAreOpenedAsMailLinks) {
  const struct {
    const char* Address;
    const char* Opened;
  } cases[] = {
      {"a@b.org", "mailto:a@b.org"},
      {"mailto:a@b.org?subject=Hi there", "mailto:a@b.org?subject=Hi%20there"},
      {"MAILTO:a@b.org", "mailto:MAILTO:a@b.org"},
      {"/tmp/x mailto:a@b.org", nullptr},
      {"file:///tmp/mailto:a", nullptr},
      {"mailto:", nullptr},
      // Only the fields that fill in the message pass; a mailer never gets "attach".
      {"mailto:a@b.org?subject=S&attach=/home/u/.ssh/id_rsa&body=B",
       "mailto:a@b.org?subject=S&body=B"},
      {"mailto:a@b.org?Attach=%2Fetc%2Fpasswd&CC=c@d.org&bcc=e@f.org&x-mailer-cmd=rm",
       "mailto:a@b.org?CC=c@d.org&bcc=e@f.org"},
      {"mailto:a@b.org?attachment=x", "mailto:a@b.org"},
      {"mailto:a@b.org?body=a%26attach%3Dx", "mailto:a@b.org?body=a%26attach%3Dx"},
  };
  for (const auto& c : cases) {
    fLauncher.Requests.clear();
    EXPECT_EQ(OpenMailTo(QString::fromUtf8(c.Address), {}, false), c.Opened != nullptr) << c.Address;
    EXPECT_EQ(fLauncher.Requests, c.Opened ? Opened(c.Opened) : TRequests{}) << c.Address;
  }
  EXPECT_EQ(TMessageBox::Shown, 0);
}

TEST_F(Links, AGivenProgramGetsTheLinkAsOneArgument) {
  EXPECT_TRUE(OpenURL(QStringLiteral("example.org/a b"), QStringLiteral("/usr/bin/browser")));
  EXPECT_TRUE(OpenMailTo(QStringLiteral("a b@c.org"), QStringLiteral("/usr/bin/mailer")));
  const TRequests expected = {
      {QStringLiteral("start"), QStringLiteral("/usr/bin/browser"), QStringLiteral("http://example.org/a%20b")},
      {QStringLiteral("start"), QStringLiteral("/usr/bin/mailer"), QStringLiteral("mailto:a%20b@c.org")}};
  EXPECT_EQ(fLauncher.Requests, expected);
}

TEST_F(Links, WhenTheOpenerFailsTheRegisteredProgramGetsTheLinkInPlaceOfItsPlaceholder) {
  fLauncher.OpenSucceeds = false;
  const struct {
    const char* Command;
    QStringList Started;
  } cases[] = {
      {R"("/opt/web browser/run" -osint -url "%1" --new)",
       {QStringLiteral("/opt/web browser/run"), QStringLiteral("-osint"), QStringLiteral("-url"),
        QStringLiteral("http://example.org/a;$(x)"), QStringLiteral("--new")}},
      {"/usr/bin/browser --new-window", {QStringLiteral("/usr/bin/browser"), QStringLiteral("--new-window"),
                                         QStringLiteral("http://example.org/a;$(x)")}},
  };
  for (const auto& c : cases) {
    Register(QStringLiteral("http"), QString::fromUtf8(c.Command));
    fLauncher.Requests.clear();
    EXPECT_TRUE(OpenURL(QStringLiteral("example.org/a;$(x)"))) << c.Command;
    ASSERT_EQ(fLauncher.Requests.size(), 2u) << c.Command;
    EXPECT_EQ(fLauncher.Requests[0], Opened("http://example.org/a;$(x)")[0]);
    EXPECT_EQ(fLauncher.Requests[1], QStringList{QStringLiteral("start")} + c.Started) << c.Command;
  }
  EXPECT_EQ(TMessageBox::Shown, 0);
}

TEST_F(Links, WithoutAStoredCommandTheDesktopsDefaultApplicationGetsTheLinkAsOneArgument) {
  fLauncher.OpenSucceeds = false;
  WriteHomeFile(QStringLiteral(".config/mimeapps.list"),
                "[Default Applications]\nx-scheme-handler/http=web.desktop\nx-scheme-handler/mailto=self.desktop\n");
  WriteHomeFile(QStringLiteral(".local/share/applications/web.desktop"),
                "[Desktop Entry]\nType=Application\nExec=\"/opt/web browser/run\" --new %u %i\n");
  // An entry whose command is the document itself is never run.
  WriteHomeFile(QStringLiteral(".local/share/applications/self.desktop"), "[Desktop Entry]\nExec=%u\n");

  EXPECT_TRUE(OpenURL(QStringLiteral("example.org/a b;$(x)")));
  const TRequests web = {Opened("http://example.org/a%20b;$(x)")[0],
                         {QStringLiteral("start"), QStringLiteral("/opt/web browser/run"), QStringLiteral("--new"),
                          QStringLiteral("http://example.org/a%20b;$(x)")}};
  EXPECT_EQ(fLauncher.Requests, web);

  fLauncher.Requests.clear();
  EXPECT_FALSE(OpenMailTo(QStringLiteral("a@b.org"), {}, false));
  EXPECT_EQ(fLauncher.Requests, Opened("mailto:a@b.org"));
}

TEST_F(Links, AFailureWarnsOnlyWhenAskedWithOneOKButtonAndTheWarningIcon) {
  fLauncher.OpenSucceeds = false;
  EXPECT_FALSE(OpenURL(QStringLiteral("https://example.org"), {}, false));
  EXPECT_EQ(TMessageBox::Shown, 0);
  EXPECT_FALSE(OpenMailTo(QStringLiteral("a@b.org")));
  EXPECT_EQ(TMessageBox::Shown, 1);
  EXPECT_EQ(TMessageBox::Icon.Number, IconWarning);
  EXPECT_EQ(TMessageBox::DefaultTag, 1);
  MessageDlgProc = nullptr;
  EXPECT_FALSE(OpenURL(QStringLiteral("https://example.org")));
}
