// A second process for the registry tests.
//   write KEY PREFIX COUNT   writes the integer values PREFIX0 .. PREFIX<COUNT-1> (value n) under KEY
//   read KEY NAME            prints the value's type number and its text ("-" when missing)
#include "Rtl.Objects.h"
#include "Rtl.Registry.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int Write(const QString& Key, const QString& Prefix, int Count) {
  Rtl::TOwned<Rtl::TRegistry> registry = Rtl::MakeOwned<Rtl::TRegistry>();
  if (!registry->OpenKey(Key, true)) return 1;
  for (int n = 0; n < Count; ++n) registry->WriteInteger(Prefix + QString::number(n), n);
  return 0;
}

int Read(const QString& Key, const QString& Name) {
  Rtl::TOwned<Rtl::TRegistry> registry = Rtl::MakeOwned<Rtl::TRegistry>();
  QTextStream out(stdout);
  if (!registry->OpenKeyReadOnly(Key) || !registry->ValueExists(Name)) {
    out << "-" << Qt::endl;
    return 0;
  }
  const Rtl::TRegDataType type = registry->GetDataType(Name);
  out << int(type) << " ";
  switch (type) {
    case Rtl::rdInteger: out << registry->ReadInteger(Name); break;
    case Rtl::rdBinary: out << registry->ReadBinary(Name).toHex(); break;
    default: out << registry->ReadString(Name); break;
  }
  out << Qt::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("write")) return Write(args[2], args[3], args[4].toInt());
  if (args.size() == 4 && args[1] == QLatin1String("read")) return Read(args[2], args[3]);
  return 2;
}
