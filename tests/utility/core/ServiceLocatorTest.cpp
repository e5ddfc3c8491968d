/*
 * Checks a static registry keyed by type, where a key can hold a ready object, a mapping to a type
 * to construct, or both. Resolving prefers the stored object, otherwise constructs a new one from
 * the mapping, and logs a warning and gives null when the key has neither. The small types below
 * stand for the different outcomes, and their Made counters show whether a resolution constructed
 * something. Registry and counters are static, so the fixture resets them for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "utility/ServiceLocator.h"

namespace shop::services {

struct IService {
  // Besides allowing deletion through the base, the virtual destructor makes the type polymorphic,
  // which the dynamic_casts in the tests need.
  virtual ~IService() = default;
};
struct Service : IService {
  Service() { ++Made; }
  static inline int Made = 0;
};
// Deliberately not derived from IService, yet it can be registered as a mapping for it.
struct Unrelated {
  Unrelated() { ++Made; }
  static inline int Made = 0;
};
struct Failing : IService {
  Failing() { throw std::runtime_error("no connection"); }
};
// The nested type and the template below exist to test how a type's name is shortened in the
// warning.
struct Outer {
  struct Inner {};
};
template <class T>
struct Box {};
struct Nobody {};

}  // namespace shop::services

namespace {

using namespace shop::services;

class ServiceLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::ResetForTests();
    Service::Made = 0;
    Unrelated::Made = 0;
  }
  void TearDown() override { ServiceLocator::ResetForTests(); }

  // Captures for the whole test, so a test can also assert that nothing was logged.
  engine::LogCapture log;
};

TEST_F(ServiceLocatorTest, RegisteredObjectIsGivenEveryTime) {
  const auto service = std::make_shared<Service>();
  ServiceLocator::Register<IService>(service);
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), service);
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), service);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTest, LaterRegistrationReplacesTheEarlierOne) {
  const auto first = std::make_shared<Service>();
  const auto second = std::make_shared<Service>();
  ServiceLocator::Register<IService>(first);
  ServiceLocator::Register<IService>(second);
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), second);
}

TEST_F(ServiceLocatorTest, LaterMappingReplacesTheEarlierOne) {
  // If this first mapping were still in force, resolving would throw instead of returning a
  // Service.
  ServiceLocator::Register<IService, Failing>();
  ServiceLocator::Register<IService, Service>();
  EXPECT_NE(dynamic_cast<Service*>(ServiceLocator::Resolve<IService>().get()), nullptr);
}

TEST_F(ServiceLocatorTest, MappedTypeMakesANewObjectPerResolution) {
  ServiceLocator::Register<IService, Service>();
  EXPECT_EQ(Service::Made, 0) << "registering a mapping must not make an object";
  const auto a = ServiceLocator::Resolve<IService>();
  const auto b = ServiceLocator::Resolve<IService>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both pointers are still held here, so different addresses prove two objects; a released one
  // could have had its address reused.
  EXPECT_NE(a, b);
  EXPECT_NE(dynamic_cast<Service*>(a.get()), nullptr);
  EXPECT_EQ(Service::Made, 2);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTest, RegisteredObjectWinsOverAMapping) {
  const auto service = std::make_shared<Service>();
  ServiceLocator::Register<IService, Service>();
  ServiceLocator::Register<IService>(service);
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), service);
  // The one object is the one made at the top of the test; had the mapping been used as well, the
  // count would be 2.
  EXPECT_EQ(Service::Made, 1);
}

TEST_F(ServiceLocatorTest, UnregisteredTypeWarnsWithItsSimpleName) {
  EXPECT_EQ(ServiceLocator::Resolve<Nobody>(), nullptr);
  EXPECT_EQ(ServiceLocator::Resolve<Outer::Inner>(), nullptr);
  EXPECT_EQ(ServiceLocator::Resolve<Box<Outer>>(), nullptr);
  // The name loses its namespace, its enclosing class and its template arguments:
  // shop::services::Outer::Inner becomes Inner, and Box<Outer> becomes Box.
  const std::vector<std::string> expected{"Locator: Nobody not found.", "Locator: Inner not found.",
                                          "Locator: Box not found."};
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning), expected);
  EXPECT_EQ(log.Lines().size(), expected.size());
}

TEST_F(ServiceLocatorTest, KeysAreExactTypesNotBasesOrDerivedTypes) {
  ServiceLocator::Register<Service>(std::make_shared<Service>());
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), nullptr);
  // Drops the Service entry so that the opposite direction is tested alone. The log is not
  // cleared, which is why both warnings are expected at the end.
  ServiceLocator::ResetForTests();
  ServiceLocator::Register<IService>(std::make_shared<Service>());
  EXPECT_EQ(ServiceLocator::Resolve<Service>(), nullptr);
  const std::vector<std::string> expected{"Locator: IService not found.", "Locator: Service not found."};
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning), expected);
}

TEST_F(ServiceLocatorTest, MappingToATypeThatIsNotTheContractMakesOneAndGivesNothingQuietly) {
  ServiceLocator::Register<IService, Unrelated>();
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), nullptr);
  // The object is constructed before it turns out not to be an IService, so the count is 1
  // although the caller gets null.
  EXPECT_EQ(Unrelated::Made, 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTest, NullObjectIsStoredAndGivesNothingQuietly) {
  ServiceLocator::Register<IService, Service>();
  // What counts is that an entry exists, not what it points to: the null is returned without a
  // warning and without falling back to the mapping.
  ServiceLocator::Register<IService>(nullptr);
  EXPECT_EQ(ServiceLocator::Resolve<IService>(), nullptr);
  EXPECT_EQ(Service::Made, 0) << "the stored null must win over the mapping";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceLocatorTest, FailingConstructorReachesTheCaller) {
  ServiceLocator::Register<IService, Failing>();
  // The exception from the constructor passes through Resolve unchanged and is not turned into a
  // null result.
  EXPECT_THROW(ServiceLocator::Resolve<IService>(), std::runtime_error);
}

}  // namespace
