#include "programtexts.h"

#include <QtGlobal>

namespace ProgramTexts {
const QString applicationName = QStringLiteral("Kelvo");
const QString version = QStringLiteral(KELVO_VERSION);
}

// The pictures live in a static library, whose resource object the linker would otherwise drop:
// register them before main runs and unregister them at exit.
static void registerResources()
{
    Q_INIT_RESOURCE(kelvo);
}

static void unregisterResources()
{
    Q_CLEANUP_RESOURCE(kelvo);
}

namespace {
struct ResourceRegistration
{
    ResourceRegistration() { registerResources(); }
    ~ResourceRegistration() { unregisterResources(); }
};
const ResourceRegistration resourceRegistration;
}
