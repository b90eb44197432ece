// A library of the tests: signed and given a program's name, it passes the
// signature check and still cannot be started.

extern "C" __declspec(dllexport) int NotAProgram()
{
    return 0;
}
