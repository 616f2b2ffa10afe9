// The set-up of a ctest run: empties the folder the run's test programs share their template
// databases in and makes the default template there, so every program copies it and none
// builds its own. Other sizes are made there by the first program that asks for them.

#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString root = qEnvironmentVariable("VELMORA_TEST_TEMPLATES");
    if (root.isEmpty()) {
        std::fprintf(stderr, "VELMORA_TEST_TEMPLATES is not set\n");
        return 2;
    }
    QElapsedTimer t;
    t.start();
    QDir(root).removeRecursively();
    TestEnv::templateFor(50);
    std::printf("test templates in %s, default made in %.1f s\n", qPrintable(root), t.elapsed() / 1000.0);
    return 0;
}
