// Component streaming: the exact object text of every property kind, defaults left out,
// round trips through the binary form and the text, reading by name with failures skipped,
// nested components made from registered classes, events bound by method name.
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Graphics.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Streams.h"
#include "StreamingFixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace Rtl;
using namespace StreamingFixtures;

namespace {

QByteArray BinaryOf(TComponent* Component) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  WriteComponentBinary(stream.get(), Component);
  return stream->Bytes();
}

QByteArray TextOf(TComponent* Component) { return ObjectBinaryToText(BinaryOf(Component)); }

// Reads object text into Root; the messages of skipped failures are collected.
QStringList ReadText(const QByteArray& Text, TComponent* Root) {
  QStringList skipped;
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(ObjectTextToBinary(Text));
  ReadComponentBinary(stream.get(), Root, [&](TReader*, const QString& Message, bool& Handled) {
    skipped << Message;
    Handled = true;
  });
  return skipped;
}

class ComponentStreaming : public testing::Test {
protected:
  // A sample with every property away from its default, owned by a host, with one child.
  void Fill(TSample* Sample) {
    Sample->SetName(QStringLiteral("Sample"));
    Sample->Count = 42;
    Sample->Big = 5000000000;
    Sample->Size = 4000000000u;
    Sample->Ratio = 1.5;
    Sample->Title = QString::fromUtf8("It's\r\ncaf\u00e9");
    Sample->Fruit = frPear;
    Sample->Fruits = TFruits{frApple, frPlum};
    Sample->Flag = true;
    Sample->GetPosition()->X = 3;
    Sample->GetPosition()->Y = -4;
    Sample->AddEntry(QStringLiteral("one"), 1);
    Sample->AddEntry(QStringLiteral("two"), 5);
    Sample->GetLines()->Add(QStringLiteral("alpha"));
    Sample->GetLines()->Add(QStringLiteral("beta"));
    Sample->OnPing = TNotifyEvent(fHost.get(), &THost::HandlePing);
    for (int i = 0; i < 40; ++i) Sample->Blob.append(char(i));
    auto* other = New<TSample>(Sample);
    other->SetName(QStringLiteral("Other"));
    other->Count = 7;
    Sample->Buddy = other;
  }

  TRegistered fRegistered;
  TOwned<THost> fHost = MakeOwned<THost>(nullptr);
};

const char* const SampleText =
    "object Sample: TSample\r\n"
    "  Count = 42\r\n"
    "  Big = 5000000000\r\n"
    "  Size = 4000000000\r\n"
    "  Ratio = 1.5\r\n"
    "  Title = 'It''s'#13#10'caf'#233\r\n"
    "  Fruit = frPear\r\n"
    "  Fruits = [frApple, frPlum]\r\n"
    "  Flag = True\r\n"
    "  Position.X = 3\r\n"
    "  Position.Y = -4\r\n"
    "  Entries = <\r\n"
    "    item\r\n"
    "      Caption = 'one'\r\n"
    "    end\r\n"
    "    item\r\n"
    "      Caption = 'two'\r\n"
    "      Weight = 5\r\n"
    "    end>\r\n"
    "  Lines.Strings = (\r\n"
    "    'alpha'\r\n"
    "    'beta')\r\n"
    "  OnPing = HandlePing\r\n"
    "  Buddy = Other\r\n"
    "  Blob = {\r\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n"
    "    2021222324252627}\r\n"
    "  object Other: TSample\r\n"
    "    Count = 7\r\n"
    "    Entries = <>\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

TEST_F(ComponentStreaming, WritesEveryPropertyKindAsExactObjectText) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  Fill(sample.get());
  EXPECT_EQ(TextOf(sample.get()), QByteArray(SampleText));
}

TEST_F(ComponentStreaming, LeavesOutPropertiesAtTheirDefault) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  EXPECT_EQ(TextOf(sample.get()), QByteArray("object TSample\r\n  Entries = <>\r\nend\r\n"));
}

TEST_F(ComponentStreaming, ReadsObjectTextBackIntoAnEqualComponent) {
  TOwned<THost> host = MakeOwned<THost>(nullptr);
  TSample* copy = New<TSample>(host.get());
  EXPECT_TRUE(ReadText(SampleText, copy).isEmpty());

  EXPECT_EQ(copy->Name(), QStringLiteral("Sample"));
  EXPECT_EQ(copy->Count, 42);
  EXPECT_EQ(copy->Big, 5000000000);
  EXPECT_EQ(copy->Size, 4000000000u);
  EXPECT_EQ(copy->Ratio, 1.5);
  EXPECT_EQ(copy->Title, QString::fromUtf8("It's\r\ncaf\u00e9"));
  EXPECT_EQ(copy->Fruit, frPear);
  EXPECT_EQ(copy->Fruits, (TFruits{frApple, frPlum}));
  EXPECT_TRUE(copy->Flag);
  EXPECT_EQ(copy->GetPosition()->X, 3);
  EXPECT_EQ(copy->GetPosition()->Y, -4);
  ASSERT_EQ(copy->GetEntries()->Count(), 2);
  EXPECT_EQ(static_cast<TEntry*>(copy->GetEntries()->GetItem(1))->Caption, QStringLiteral("two"));
  EXPECT_EQ(static_cast<TEntry*>(copy->GetEntries()->GetItem(1))->Weight, 5);
  EXPECT_EQ(copy->GetLines()->Text(), QStringLiteral("alpha\r\nbeta\r\n"));
  EXPECT_EQ(copy->Blob.size(), 40);

  // The child is made from its registered class, owned by the root, placed in its parent.
  auto* other = dynamic_cast<TSample*>(copy->FindComponent(QStringLiteral("Other")));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Count, 7);
  EXPECT_EQ(other->Parent, copy);
  EXPECT_EQ(copy->Buddy, other);
  EXPECT_EQ(copy->LoadedCalls, 1);
  EXPECT_EQ(other->LoadedCalls, 1);
  EXPECT_FALSE(copy->ComponentState().Contains(csLoading));

  // The event was bound by name on the root's owner.
  copy->OnPing(copy);
  EXPECT_EQ(host->Pings, 1);

  // And the copy writes the same text again.
  EXPECT_EQ(TextOf(copy), QByteArray(SampleText));
}

TEST_F(ComponentStreaming, BindsEventsToTheRootsOwnMethodsFirst) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  EXPECT_TRUE(ReadText("object TSample\r\n  OnPing = Ping\r\nend\r\n", sample.get()).isEmpty());
  sample->OnPing(sample.get());
  EXPECT_EQ(sample->Pings, 1);
}

TEST_F(ComponentStreaming, ReadsIntoTheNestedComponentThatAlreadyExists) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  TSample* other = New<TSample>(sample.get());
  other->SetName(QStringLiteral("Other"));
  ReadText("object TSample\r\n  object Other: TSample\r\n    Count = 9\r\n  end\r\nend\r\n", sample.get());
  EXPECT_EQ(sample->ComponentCount(), 1);
  EXPECT_EQ(other->Count, 9);
}

TEST_F(ComponentStreaming, SkipsUnknownPropertiesInvalidValuesAndUnregisteredClasses) {
  struct Case {
    const char* Line;
    const char* Message;
  };
  const Case cases[] = {
      {"Missing = 1", "Property Missing does not exist"},
      {"Position.Z = 1", "Property Position.Z does not exist"},
      {"Title.Sub = 1", "Property Title.Sub does not exist"},
      {"Fruit = frMango", "Invalid property value: frMango"},
      {"Fruits = [frApple, frMango]", "Invalid set element in set of TFruit"},
      {"Small = 256", "Invalid property value: Small"},
      {"Count = 'text'", "Invalid property value"},
      {"Count = clNoSuchColour", "Invalid property value: Count"},
      {"OnPing = NoSuchMethod", "Method NoSuchMethod not found"},
      {"Buddy = Nobody", "Invalid property value: Nobody"},
      {"Entries = 3", "Invalid property value: Entries"},
      {"Blob = 'text'", "Invalid property value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
    QByteArray text = QByteArray("object TSample\r\n  ") + c.Line +
                      "\r\n  Count = 5\r\n  object Lost: TUnknownClass\r\n    Count = 1\r\n  end\r\nend\r\n";
    QStringList skipped = ReadText(text, sample.get());
    skipped.sort();  // references are resolved, and fail, at the end
    QStringList expected({c.Message, "Class TUnknownClass not found"});
    expected.sort();
    EXPECT_EQ(skipped, expected);
    EXPECT_EQ(sample->Count, 5);  // reading went on after the failure
    EXPECT_EQ(sample->ComponentCount(), 0);
  }
}

TEST_F(ComponentStreaming, ReadsTheClassLibrarysColourNamesIntoIntegerProperties) {
  struct Case {
    const char* Name;
    int32_t Value;
  };
  const Case cases[] = {{"clWhite", 0xFFFFFF}, {"clNone", 0x1FFFFFFF},        {"clBackground", int32_t(0xFF000001)},
                        {"CLRED", 0x0000FF},   {"clBtnFace", clBtnFace},       {"clMoneyGreen", 0xC0DCC0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
    EXPECT_TRUE(ReadText(QByteArray("object TSample\r\n  Count = ") + c.Name + "\r\nend\r\n", sample.get()).isEmpty());
    EXPECT_EQ(sample->Count, c.Value);
  }
}

namespace {

// A nested object that refers back to itself.
class TLoop : public TPersistent {
  RTL_CLASS(TLoop, TPersistent)
public:
  TPersistent* Again = this;
  int32_t Depth = 1;
};

class TLoopHolder : public TComponent {
  RTL_CLASS(TLoopHolder, TComponent)
public:
  using TComponent::TComponent;
  TLoop* Inner() const { return fInner.get(); }

private:
  TOwned<TLoop> fInner = MakeOwned<TLoop>();
};

}  // namespace

RTL_CLASS_IMPL(TLoop,
  .Property("Again", &TLoop::Again)
  .Property("Depth", &TLoop::Depth))
RTL_CLASS_IMPL(TLoopHolder,
  .Property("Inner", &TLoopHolder::Inner, nullptr))

TEST_F(ComponentStreaming, WritesAnObjectThatRefersBackOnlyOnce) {
  TOwned<TLoopHolder> holder = MakeOwned<TLoopHolder>(nullptr);
  EXPECT_EQ(TextOf(holder.get()), QByteArray("object TLoopHolder\r\n  Inner.Depth = 1\r\nend\r\n"));
}

TEST_F(ComponentStreaming, RaisesReadErrorsThatNoHandlerSkips) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(ObjectTextToBinary("object TSample\r\n  Missing = 1\r\nend"));
  EXPECT_THROW(ReadComponentBinary(stream.get(), sample.get()), EReadError);
  EXPECT_FALSE(sample->ComponentState().Contains(csLoading));
}

TEST_F(ComponentStreaming, RejectsDamagedBinaryForms) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  Fill(sample.get());
  QByteArray binary = BinaryOf(sample.get());
  qsizetype title = binary.indexOf("\x05Title\x07") + 7;  // the length of the title's text
  const QByteArray damaged[] = {
      QByteArray("XXXX") + binary.mid(4),  // no signature
      binary.left(binary.size() / 2),     // cut short
      binary.left(title) + QByteArray("\xff\xff\xff\x7f", 4) + binary.mid(title + 4),  // a text longer than the stream
      binary.left(title - 1) + '\x7f' + binary.mid(title),  // no value type
  };
  for (const QByteArray& bytes : damaged) {
    TOwned<TSample> target = MakeOwned<TSample>(nullptr);
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(bytes);
    EXPECT_THROW(ReadComponentBinary(stream.get(), target.get(), [](TReader*, const QString&, bool& h) { h = true; }),
                 EReadError);
    EXPECT_THROW(ObjectBinaryToText(bytes), EReadError);
  }
}

TEST(StoredFloatText, UsesTheGeneralFormatWithFifteenDigits) {
  struct Case {
    double Value;
    const char* Text;
  };
  const Case cases[] = {
      {0, "0"},          {1.5, "1.5"},     {-3, "-3"},  {0.1, "0.1"}, {1.0 / 3, "0.333333333333333"},
      {1e20, "1E20"},    {2.5e-7, "2.5E-7"}, {123456789012345678.0, "1.23456789012346E17"},
      {45000.25, "45000.25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStoredText(c.Value), QLatin1String(c.Text));
    double back = 0;
    EXPECT_TRUE(StoredTextToFloat(QLatin1String(c.Text), back));
    EXPECT_NEAR(back, c.Value, std::abs(c.Value) * 1e-14);
  }
  double value = 7;
  EXPECT_FALSE(StoredTextToFloat(QStringLiteral("1,5"), value));
  EXPECT_EQ(value, 7);
}

// Stored forms come from files: damaged ones must fail cleanly, whatever the damage.
TEST_F(ComponentStreaming, SurvivesMutatedBinaryFormsAndObjectText) {
  TOwned<TSample> sample = MakeOwned<TSample>(nullptr);
  Fill(sample.get());
  const QByteArray originals[] = {BinaryOf(sample.get()), QByteArray(SampleText)};
  std::mt19937 random(20261214);
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = originals[round % 2];
    for (int flips = 1 + int(random() % 4); flips > 0; --flips)
      bytes[qsizetype(random() % bytes.size())] = char(random() % 256);
    TOwned<THost> host = MakeOwned<THost>(nullptr);
    TSample* target = New<TSample>(host.get());
    try {
      QByteArray binary = round % 2 ? ObjectTextToBinary(bytes) : bytes;
      TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(binary);
      ReadComponentBinary(stream.get(), target, [](TReader*, const QString&, bool& Handled) { Handled = true; });
      ObjectBinaryToText(binary);
    } catch (const Exception&) {
      // refused: fine
    }
    EXPECT_FALSE(target->ComponentState().Contains(csLoading));
  }
}

namespace {

constexpr int HostileDepth = 100000;

QByteArray Repeated(const char* Piece, int Count) { return QByteArray(Piece).repeated(Count); }

// A binary form of one TSample whose body is written by Body.
QByteArray BinaryForm(const std::function<void(TWriter*)>& Body) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  TOwned<TWriter> writer = MakeOwned<TWriter>(stream.get());
  stream->WriteBuffer(ComponentFormSignature, 4);
  writer->WriteText(QStringLiteral("TSample"));
  writer->WriteText(QString());
  Body(writer.get());
  return stream->Bytes();
}

// Property "Lines" holding lists nested Depth deep.
QByteArray NestedLists(int Depth) {
  return BinaryForm([Depth](TWriter* Writer) {
    Writer->WriteText(QStringLiteral("Unknown"));
    for (int i = 0; i < Depth; ++i) Writer->WriteListBegin();
    for (int i = 0; i < Depth; ++i) Writer->WriteListEnd();
    Writer->WriteListEnd();
    Writer->WriteListEnd();
  });
}

// Children nested Depth deep, each of class ClassName.
QByteArray NestedChildren(int Depth, const QString& ClassName) {
  return BinaryForm([&](TWriter* Writer) {
    Writer->WriteListEnd();
    for (int i = 0; i < Depth; ++i) {
      Writer->WriteText(ClassName);
      Writer->WriteText(QStringLiteral("C%1").arg(i));
      Writer->WriteListEnd();
    }
    for (int i = 0; i <= Depth; ++i) Writer->WriteListEnd();
  });
}

}  // namespace

// Forms come from files: nesting deep enough to exhaust the stack is refused as a parse error.
TEST_F(ComponentStreaming, RefusesHostilelyDeepNesting) {
  const QByteArray texts[] = {
      "object TSample\r\n  Lines.Strings = " + Repeated("(", HostileDepth),
      Repeated("object C: TSample\r\n", HostileDepth),
      "object TSample\r\n  Entries = " + Repeated("< item Caption = ", HostileDepth),
  };
  for (const QByteArray& text : texts) EXPECT_THROW(ObjectTextToBinary(text), EParserError) << text.left(40).data();

  const QByteArray binaries[] = {
      NestedLists(HostileDepth),
      NestedChildren(HostileDepth, QStringLiteral("TSample")),
      NestedChildren(HostileDepth, QStringLiteral("TUnregistered")),
  };
  for (const QByteArray& binary : binaries) {
    EXPECT_THROW(ObjectBinaryToText(binary), EParserError);
    TOwned<THost> host = MakeOwned<THost>(nullptr);
    TSample* target = New<TSample>(host.get());
    TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(binary);
    EXPECT_THROW(ReadComponentBinary(stream.get(), target, [](TReader*, const QString&, bool& h) { h = true; }),
                 EParserError);
    EXPECT_FALSE(target->ComponentState().Contains(csLoading));
  }
}

TEST_F(ComponentStreaming, ReadsAFormSixtyFourLevelsDeep) {
  constexpr int Depth = 64;
  QByteArray text = "object Root: TSample\r\n  Unknown = " + Repeated("(", Depth) + Repeated(")", Depth) + "\r\n";
  for (int i = 0; i < Depth; ++i) text += "object C" + QByteArray::number(i) + ": TSample\r\n";
  text += Repeated("end\r\n", Depth + 1);
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)).count("object "), Depth + 1);

  TOwned<TSample> root = MakeOwned<TSample>(fHost.get());
  EXPECT_EQ(ReadText(text, root.get()).size(), 1) << "only the unknown property is skipped";
  TComponent* deepest = root->FindComponent(QStringLiteral("C%1").arg(Depth - 1));
  ASSERT_NE(deepest, nullptr);
  int levels = 0;
  for (auto* at = static_cast<TSample*>(deepest); at != root.get(); at = static_cast<TSample*>(at->Parent)) ++levels;
  EXPECT_EQ(levels, Depth);
}
