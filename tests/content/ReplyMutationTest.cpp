// Damaged replies and server lists (fixed seed, bounded count): bytes of a valid reply
// flipped, cut, repeated and spliced. Parsing always ends with one of the known results,
// and a server list read from the damaged data either loads or fails without harm.
#include "XCore.Errors.h"
#include "XCore.Strings.h"
#include "XMLFiler.h"
#include "XNet.Classes.h"
#include "XNet.Servers.h"

#include "../support/ByteMutation.h"

#include <gtest/gtest.h>

#include <random>

using namespace XNet::Classes;
using namespace XNet::Servers;

namespace {

QByteArray Mutate(const QByteArray& Bytes, std::mt19937& Random) {
  return ByteMutation::MutateBytes(Bytes, Random,
                                   {"<cgi_data>", "</cgi_data>", "<code>", "</code>", "<o>", "</i>",
                                    "<p name=\"Domain\">", QByteArray("\0", 1)});
}

constexpr unsigned Seed = 33;
constexpr int Mutants = 3000;

const QByteArray ValidReply =
    "<cgi_status>\r\n<code>1</code>\r\n<format>0</format>\r\n</cgi_status>\r\n<cgi_data><?xml version=\"1.0\" "
    "encoding=\"UTF-8\"?>\r\n<objects><o><i name=\"a\"><p name=\"Domain\">one.invalid</p></i><i name=\"b\"><p "
    "name=\"Domain\">two.invalid</p></i></o></objects></cgi_data>";

TEST(ReplyMutation, DamagedRepliesParseToAKnownResultAndLoadSafely) {
  std::mt19937 random(Seed);
  int loaded = 0;
  for (int n = 0; n < Mutants; ++n) {
    const QByteArray mutant = Mutate(ValidReply, random);
    SCOPED_TRACE(mutant.toPercentEncoding().constData());
    XCore::Errors::ErrorReset();
    Rtl::TOwned<TXNetDataFiler> reply = Rtl::MakeOwned<TXNetDataFiler>();
    reply->Reply()->WriteBuffer(mutant.constData(), mutant.size());
    const bool parsed = reply->Parse();
    ASSERT_LE(reply->Code, 3);
    ASSERT_LE(reply->Format, 3);
    ASSERT_EQ(parsed, reply->Code == 1 || reply->Code == 2);
    ASSERT_TRUE(reply->Text.size() <= mutant.size() || reply->Format == 1);
    if (reply->Code != 1) continue;
    Rtl::TOwned<TXServerCollection> servers = Rtl::MakeOwned<TXServerCollection>();
    Rtl::TOwned<XMLFiler::TXMLFiler> filer = Rtl::MakeOwned<XMLFiler::TXMLFiler>();
    filer->Prepare(servers.get(), 0, {});
    try {
      if (filer->LoadFromRawString(reply->Text, nullptr, true)) ++loaded;
    } catch (const std::exception&) {
    }
    ASSERT_LE(servers->Count(), mutant.size());
  }
  XCore::Errors::ErrorReset();
  // Enough mutants reach the list reader to make the test worth its name.
  EXPECT_GT(loaded, Mutants / 20);
}

}  // namespace
