// A loadable library that holds no Qt plug-in.
extern "C" int kelvoNotAPlugin()
{
    return 42;
}
