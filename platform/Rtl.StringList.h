// String lists: the abstract TStrings (lines with attached objects, name=value access, text
// forms, files) and TStringList, its in-memory implementation with sorting, duplicate
// rules and change events.
#pragma once

#include "Rtl.Classes.h"

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

namespace Rtl {

class TStream;

// The encodings text is saved in: the ANSI code page, UTF-8, UTF-16 little and big endian.
enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };
// The byte-order mark of an encoding (none for ANSI).
QByteArray TextPreamble(TTextEncoding Encoding);
// Text in an encoding, without a byte-order mark.
QByteArray EncodeText(const QString& Text, TTextEncoding Encoding);

class TStrings : public TPersistent {
  RTL_CLASS(TStrings, TPersistent)
public:
  virtual int Add(const QString& S);
  virtual int AddObject(const QString& S, TObject* AObject);
  virtual void AddStrings(TStrings* Strings);
  virtual void Clear() = 0;
  virtual void Delete(int Index) = 0;
  virtual void Insert(int Index, const QString& S) = 0;
  virtual void InsertObject(int Index, const QString& S, TObject* AObject);
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  // Copies the lines, their objects and the separator and quoting characters of another
  // string list.
  void Assign(TPersistent* Source) override;
  // Streams the lines as the list property "Strings".
  void DefineProperties(TFiler* Filer) override;

  int Count() const { return GetCount(); }
  QString Strings(int Index) const { return Get(Index); }
  virtual void Put(int Index, const QString& S);
  TObject* Objects(int Index) const { return GetObject(Index); }
  virtual void PutObject(int Index, TObject* AObject) {}
  virtual int IndexOf(const QString& S) const;

  // Lines of the form name=value (NameValueSeparator, '=' by default). A line without the
  // separator has an empty name and value.
  int IndexOfName(const QString& Name) const;
  QString Names(int Index) const;
  QString ValueFromIndex(int Index) const;
  QString Values(const QString& Name) const;
  // Replaces the value of the first line of that name or adds a line; an empty value
  // deletes the line.
  void SetValue(const QString& Name, const QString& Value);
  QChar NameValueSeparator() const { return fNameValueSeparator; }
  void SetNameValueSeparator(QChar Value) { fNameValueSeparator = Value; }

  // Every line followed by CR LF; setting splits at CR LF, LF or CR.
  QString Text() const { return GetTextStr(); }
  void SetText(const QString& Value) { SetTextStr(Value); }
  // Lines joined by Delimiter, quoted with QuoteChar when they hold blanks, control
  // characters, the delimiter or the quote. Reading also splits at unquoted blanks.
  QString DelimitedText() const;
  void SetDelimitedText(const QString& Value);
  QChar Delimiter() const { return fDelimiter; }
  void SetDelimiter(QChar Value) { fDelimiter = Value; }
  QChar QuoteChar() const { return fQuoteChar; }
  void SetQuoteChar(QChar Value) { fQuoteChar = Value; }
  // The delimited text with ',' and '"'.
  QString CommaText() const;
  void SetCommaText(const QString& Value);

  // Changes between BeginUpdate and the matching EndUpdate are announced once.
  void BeginUpdate();
  void EndUpdate();

  // Reading takes the rest of the stream from its position; a UTF-8 or UTF-16 (LE or BE)
  // byte-order mark selects the encoding, else the ANSI code page. Writing uses the ANSI
  // code page, or UTF-8 with its byte-order mark.
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream, bool Utf8 = false);
  virtual void LoadFromFile(const QString& FileName);
  virtual void SaveToFile(const QString& FileName, bool Utf8 = false);
  // Writing in any of the encodings, its byte-order mark first.
  void SaveToStreamEncoded(TStream* Stream, TTextEncoding Encoding);
  void SaveToFileEncoded(const QString& FileName, TTextEncoding Encoding);

protected:
  virtual QString Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int Index) const { return nullptr; }
  virtual QString GetTextStr() const;
  virtual void SetTextStr(const QString& Value);
  // Called when the outermost update begins (true) and ends (false).
  virtual void SetUpdateState(bool Updating) {}
  int UpdateCount() const { return fUpdateCount; }
  // Case-insensitive here; string lists may compare by their own rule.
  virtual int CompareStrings(const QString& S1, const QString& S2) const;
  [[noreturn]] static void ListIndexError(int Index);

private:
  QString DelimitedWith(QChar Delimiter, QChar Quote) const;
  void SetDelimitedWith(const QString& Value, QChar Delimiter, QChar Quote);

  QChar fNameValueSeparator = u'=';
  QChar fDelimiter = u',';
  QChar fQuoteChar = u'"';
  int fUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative, zero or positive as the line at Index1 sorts before, with or after Index2.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
  RTL_CLASS(TStringList, TStrings)
public:
  TStringList() = default;
  void Destroy() override;

  int Add(const QString& S) override { return AddObject(S, nullptr); }
  int AddObject(const QString& S, TObject* AObject) override;
  void Clear() override;
  void Delete(int Index) override;
  void Insert(int Index, const QString& S) override;
  void InsertObject(int Index, const QString& S, TObject* AObject) override;
  void Exchange(int Index1, int Index2) override;
  void Move(int CurIndex, int NewIndex) override;
  void Put(int Index, const QString& S) override;
  void PutObject(int Index, TObject* AObject) override;
  int IndexOf(const QString& S) const override;

  // Binary search of a sorted list: true when S is there; Index is its position (the
  // first one with dupAccept) or where it would be inserted.
  bool Find(const QString& S, int& Index) const;
  void Sort();
  void CustomSort(const TStringListSortCompare& Compare);

  // A sorted list inserts every added line at its sorted position; Duplicates decides what
  // adding a line that is already there does.
  bool Sorted() const { return fSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return fDuplicates; }
  void SetDuplicates(TDuplicates Value) { fDuplicates = Value; }
  bool CaseSensitive() const { return fCaseSensitive; }
  void SetCaseSensitive(bool Value);
  // An owning list frees the objects of the lines it deletes, and all of them when freed.
  bool OwnsObjects() const { return fOwnsObjects; }
  void SetOwnsObjects(bool Value) { fOwnsObjects = Value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

protected:
  QString Get(int Index) const override;
  int GetCount() const override { return int(fItems.size()); }
  TObject* GetObject(int Index) const override;
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const QString& S1, const QString& S2) const override;
  virtual void Changing();
  virtual void Changed();

private:
  struct TStringItem {
    QString String;
    TObject* Object = nullptr;
  };
  void CheckIndex(int Index) const;
  void CheckNotSorted() const;
  void InsertItem(int Index, const QString& S, TObject* AObject);
  void SortItems(const TStringListSortCompare& Compare);
  static int CompareItems(TStringList* List, int Index1, int Index2);
  void FreeOwned(TObject* AObject);

  std::vector<TStringItem> fItems;
  bool fSorted = false;
  TDuplicates fDuplicates = dupIgnore;
  bool fCaseSensitive = false;
  bool fOwnsObjects = false;
  bool fChangePending = false;  // OnChanging was fired inside the current update
};

}  // namespace Rtl
