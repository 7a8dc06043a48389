#include "XNet.Classes.h"

#include "Rtl.StringList.h"
#include "XCore.Errors.h"
#include "XCore.Strings.h"

#include <gtest/gtest.h>

using namespace XNet::Classes;
using namespace XCore::Errors;

namespace {

struct ReplyCase {
  const char* What;
  QByteArray Reply;
  bool Parsed;
  int Code;
  int Format;
  QByteArray Text;
  int Error;  // recorded in the error state
};

TEST(NetDataFiler, ParsesEveryFormOfReply) {
  const QByteArray digits = XCore::Strings::xStr::BytesToDigits("caf\xe9", 25).toLatin1();
  const ReplyCase cases[] = {
      {"plain data", "<cgi_status><code>1</code><format>0</format></cgi_status>\r\n<cgi_data>abc</cgi_data>", true, 1,
       0, "abc", 0},
      {"format before code", "<cgi_status><format>3</format><code>1</code></cgi_status><cgi_data>x</cgi_data>", true,
       1, 3, "x", 0},
      {"no status", "<cgi_data>abc</cgi_data>", false, 0, 0, "", 44},
      {"failure reported", "<cgi_status><code>3</code></cgi_status><cgi_data>abc</cgi_data>", false, 3, 0, "", 1003},
      {"nothing to send", "<cgi_status><code>2</code></cgi_status><cgi_data>abc</cgi_data>", true, 2, 0, "", -1},
      {"unknown code", "<cgi_status><code>9</code></cgi_status><cgi_data>abc</cgi_data>", false, 0, 0, "", 44},
      {"code not a number", "<cgi_status><code>one</code></cgi_status>", false, 0, 0, "", 44},
      {"unknown format is plain", "<cgi_status><code>1</code><format>7</format></cgi_status><cgi_data>a</cgi_data>",
       true, 1, 2, "a", 0},
      {"digit groups", "<cgi_status><code>1</code><format>1</format></cgi_status><cgi_data>" + digits + "</cgi_data>",
       true, 1, 1, "caf\xc3\xa9", 0},
      {"inner closing tag kept", "<cgi_status><code>1</code></cgi_status><cgi_data>a</cgi_data>b</cgi_data>", true, 1,
       0, "a</cgi_data>b", 0},
      {"no data", "<cgi_status><code>1</code></cgi_status>", true, 1, 0, "", 0},
      {"empty reply", "", false, 0, 0, "", 44},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.What);
    ErrorReset();
    Rtl::TOwned<TXNetDataFiler> filer = Rtl::MakeOwned<TXNetDataFiler>();
    filer->Reply()->WriteBuffer(c.Reply.constData(), c.Reply.size());
    EXPECT_EQ(filer->Parse(), c.Parsed);
    EXPECT_EQ(filer->Code, c.Code);
    EXPECT_EQ(filer->Format, c.Format);
    EXPECT_EQ(filer->Text, c.Text);
    EXPECT_EQ(ErrorCode(), c.Error);
    EXPECT_EQ(filer->Reply()->Size(), 0);
  }
  ErrorReset();
}

TEST(ProxySettings, StoresTheCredentialsScrambledAndReadsThemBack) {
  Rtl::TOwned<TXProxySettings> proxy = Rtl::MakeOwned<TXProxySettings>();
  proxy->UserName = QString::fromUtf8("j\u00fcrgen");
  proxy->Password = "pa|ss=word";
  const QString stored = proxy->ProxyData();
  EXPECT_FALSE(stored.contains("word"));
  Rtl::TOwned<TXProxySettings> back = Rtl::MakeOwned<TXProxySettings>();
  back->SetProxyData(stored);
  EXPECT_EQ(back->UserName, proxy->UserName);
  EXPECT_EQ(back->Password, "pa|ss=word");

  proxy->ProxyEnabled = true;
  proxy->ProxyServer = "proxy.invalid";
  proxy->ProxyPort = 3128;
  back->Assign(proxy.get());
  EXPECT_EQ(back->ProxyServer, "proxy.invalid");
  EXPECT_EQ(back->ProxyPort, 3128);
  EXPECT_TRUE(back->ProxyEnabled);
  back->Clear();
  EXPECT_TRUE(back->ProxyServer.isEmpty() && back->UserName.isEmpty() && back->Password.isEmpty());
}

TEST(ParamsWriters, WriteLinesAndQueriesAndTheAspectCode) {
  Rtl::TOwned<Rtl::TStringList> lines = Rtl::MakeOwned<Rtl::TStringList>();
  lines->Add("old=1");
  NewPostParamsWriter(lines.get())->Add("a", "1")->Add("b", "x&y");
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Strings(1), "b=x&y");
  AppendPostParamsWriter(lines.get())->AddApp("vorn", "bv", "toc");
  EXPECT_EQ(lines->Values("cgi"), "toc");
  EXPECT_TRUE(lines->IndexOfName("lgiso") >= 0 && lines->IndexOfName("lociso") >= 0);

  Rtl::TIntf<IXHTTPParamsWriter> seeded = NewTextParamsWriter("id=5");
  seeded->AddLanguageAndScreen();
  EXPECT_TRUE(seeded->GetText().startsWith("id=5"));
  EXPECT_TRUE(seeded->GetText().contains("scrr="));

  EXPECT_EQ(NewGetParamsWriter()->Add("a", "1")->Add("b", "2 3")->GetText(), "a=1&b=2 3");

  const struct {
    int W, H;
    const char* Code;
  } screens[] = {{1920, 1080, "7"}, {1920, 1200, "6"}, {1024, 768, "3"}, {1280, 1024, "2"}, {800, 0, "0"}};
  for (const auto& s : screens) EXPECT_EQ(AspectCode(s.W, s.H), s.Code) << s.W << "x" << s.H;
}

}  // namespace
