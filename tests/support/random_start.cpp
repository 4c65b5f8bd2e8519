// Every test starts the project's random sequence where a program starts it, so that what a test
// draws from it (a hit chance, an idle action) does not depend on the tests run before it in the
// same process, nor on their order.
#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

class RandomSequenceFromItsStart : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { platform::srand(1); }
};

const bool kRandomStartInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RandomSequenceFromItsStart);
  return true;
}();

}  // namespace
