// A library in the plugin folder that is no selection plug-in.

extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 1;
}
