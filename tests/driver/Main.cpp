// Runs the driver's tests: they start programs as processes and talk to them over sockets,
// which needs a core application and no display of its own.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
