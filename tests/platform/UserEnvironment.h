// A test's own user environment: HOME, the XDG folders and the runtime folder point into
// a fresh temporary folder while the test runs, and back afterwards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

class UserEnvironment : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fHome.isValid());
    Set("HOME", fHome.path());
    Set("XDG_RUNTIME_DIR", fHome.filePath(QStringLiteral("run")));
    Unset("XDG_CONFIG_HOME");
    Unset("XDG_DATA_HOME");
    Unset("XDG_CONFIG_DIRS");
    ASSERT_TRUE(QDir().mkpath(fHome.filePath(QStringLiteral("run"))));
  }

  void TearDown() override {
    for (const auto& [name, value] : fSaved)
      value.isNull() ? qunsetenv(name.constData()) : qputenv(name.constData(), value);
  }

  QString HomePath(const QString& Relative = {}) const { return Relative.isEmpty() ? fHome.path() : fHome.filePath(Relative); }

  void Set(const char* Name, const QString& Value) {
    Save(Name);
    qputenv(Name, Value.toLocal8Bit());
  }

  void Unset(const char* Name) {
    Save(Name);
    qunsetenv(Name);
  }

private:
  void Save(const char* Name) {
    if (!fSaved.count(Name)) fSaved[Name] = qEnvironmentVariableIsSet(Name) ? qgetenv(Name) : QByteArray();
  }

  QTemporaryDir fHome;
  std::map<QByteArray, QByteArray> fSaved;
};
