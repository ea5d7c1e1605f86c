// The plainest program kelvo-export's start-up can be held against: Qt Core only, a
// QCoreApplication, one line printed, as kelvo-export --version does.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("bare_coreapp 1\n");
    return 0;
}
