// The I/O runtime's message hook as model code and the application reach it in the loaded
// library: the exported data word Quelt_DisplayMsg holds the handler its setter stores.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using Handler = void (*)(const char*, int, unsigned long, unsigned char);

void Collect(const char*, int, unsigned long, unsigned char)
{
}

TEST(QueltMessageWord, isADataWordHoldingTheHandlerOfTheSetter)
{
    void* library = dlopen(QUELT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto* word = static_cast<Handler*>(dlsym(library, "Quelt_DisplayMsg"));
    auto set
        = reinterpret_cast<void (*)(Handler)>(dlsym(library, "Quelt_SetSimDisplayMsgCallBack"));
    ASSERT_NE(word, nullptr) << "Quelt_DisplayMsg is not exported";
    ASSERT_NE(set, nullptr);
    Dl_info info {};
    ASSERT_NE(dladdr(word, &info), 0);
    EXPECT_STREQ(info.dli_sname, "Quelt_DisplayMsg");
    EXPECT_EQ(*word, nullptr) << "null until set";
    set(&Collect);
    EXPECT_EQ(*word, &Collect);
    set(nullptr);
    EXPECT_EQ(*word, nullptr);
    dlclose(library);
}

} // namespace
