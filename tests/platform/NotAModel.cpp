// A shared library that is no model library: a project's lib/libBrivak.so of this kind must be
// reported as lacking the model interface, and the blank default model run instead.
extern "C" __attribute__((visibility("default"))) int NotAModelAnswer()
{
    return 42;
}
