// The VST3 bundle that DPF builds beside the others: its module loads,
// enters, and its factory offers one class, "Zendari", an audio module.
// (No VST3 host runs in the tests; this is the module as a host finds it.)
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <travesty/factory.h>

#include <cstring>
#include <string>

namespace zendari::test {
namespace {

TEST(Vst3Module, ItsFactoryOffersTheInstrument) {
    void* module = dlopen(ZENDARI_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto enter = reinterpret_cast<bool (*)(void*)>(dlsym(module, "ModuleEntry"));
    const auto leave = reinterpret_cast<bool (*)()>(dlsym(module, "ModuleExit"));
    const auto factoryOf = reinterpret_cast<void* (*)()>(dlsym(module, "GetPluginFactory"));
    ASSERT_TRUE(enter && leave && factoryOf);
    ASSERT_TRUE(enter(module));
    // A COM-style object: a pointer to the table of funknown's three
    // functions followed by the factory's.
    auto* object = static_cast<void**>(factoryOf());
    ASSERT_NE(object, nullptr);
    struct Table {
        v3_funknown unknown;
        v3_plugin_factory factory;
    };
    const Table* table = *reinterpret_cast<Table**>(object);
    ASSERT_EQ(table->factory.num_classes(object), 1);
    v3_class_info info{};
    ASSERT_EQ(table->factory.get_class_info(object, 0, &info), V3_OK);
    EXPECT_STREQ(info.name, "Zendari");
    EXPECT_STREQ(info.category, "Audio Module Class");
    table->unknown.unref(object);
    EXPECT_TRUE(leave());
    dlclose(module);
}

}  // namespace
}  // namespace zendari::test
