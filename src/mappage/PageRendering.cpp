/*
 * Decides from the environment, the device nodes and the OpenGL renderer's name whether pages are
 * drawn with OpenGL or in software, and tells whether the browser engine would refuse the current
 * user. The preparing step runs before the application object, which reads its choices while it is
 * built; restoring the environment and choosing the page rendering come after.
 * g_integrationLeftOut carries the preparing step's change to the restoring step.
 */
#include "PageRendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <unistd.h>
#include <utility>

namespace {

// The renderer of the application's shared OpenGL context; empty when there
// is none or it cannot be asked.
QString SharedContextRenderer()
{
    // The global share context depends on AA_ShareOpenGLContexts being set before the application
    // object, as PrepareRenderingBeforeApplication does where OpenGL is wanted.
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return {};
    // glGetString needs a current context, and a context needs a surface to become current; an
    // offscreen one does this without showing a window.
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return {};
    const auto *text = reinterpret_cast<const char *>(shared->functions()->glGetString(GL_RENDERER));
    const QString renderer = text ? QString::fromLatin1(text) : QString();
    shared->doneCurrent();
    return renderer;
}

// Set while the window system's OpenGL is left out by this process's own
// choice rather than the environment's.
bool g_integrationLeftOut = false;

bool RendererChosenInEnvironment()
{
    // Being set is enough: a variable with an empty value counts as a choice too.
    for (const char *chosen : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QMLSCENE_DEVICE"}) {
        if (qEnvironmentVariableIsSet(chosen))
            return true;
    }
    return false;
}

} // namespace

bool IsSoftwareRenderer(const QString &renderer)
{
    // An unknown renderer counts as emulated, so a context that cannot be asked leads
    // ChoosePageRendering to the software scene graph.
    if (renderer.trimmed().isEmpty())
        return true;
    for (const char *name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"}) {
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool HasGraphicsDevice(const QString &driFolder)
{
    // Device nodes are not regular files; without QDir::System they would be left out of the list.
    // A missing folder gives an empty list and so false.
    return !QDir(driFolder)
                .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::Files | QDir::System)
                .isEmpty();
}

bool OpenGLWanted(const QString &driFolder)
{
    return RendererChosenInEnvironment() || HasGraphicsDevice(driFolder);
}

void PrepareRenderingBeforeApplication(const QString &driFolder)
{
    if (OpenGLWanted(driFolder))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    else if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        g_integrationLeftOut = qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void RestoreRenderingEnvironment()
{
    // Clearing the flag while reading it makes a second call do nothing. A value the user had set
    // leaves the flag false and is kept.
    if (std::exchange(g_integrationLeftOut, false))
        qunsetenv("QT_XCB_GL_INTEGRATION");
}

bool ChoosePageRendering()
{
    if (RendererChosenInEnvironment())
        return false;
    // The context is asked only when a device node exists; without one the answer is already
    // software.
    if (HasGraphicsDevice() && !IsSoftwareRenderer(SharedContextRenderer()))
        return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

bool EngineRefusesUser(unsigned effectiveUser, const QStringList &arguments)
{
    if (effectiveUser != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    // The flag has to match a whole word: "--no-sandbox --mute-audio" contains it,
    // "--no-sandbox=1" does not.
    const QStringList flags =
        QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(u' ', Qt::SkipEmptyParts);
    const QString off = QStringLiteral("--no-sandbox");
    return !flags.contains(off) && !arguments.contains(off);
}

bool EngineRefusesThisProcess()
{
    return EngineRefusesUser(unsigned(::geteuid()), QCoreApplication::arguments());
}

QString EngineRefusalText()
{
    return QStringLiteral(
        "Vexa does not run as the root user: the browser engine that draws its maps refuses "
        "to run as root with its sandbox, and would end the program.\n\n"
        "Start Vexa as your own user. To run it as root all the same, without the sandbox, "
        "set the environment variable QTWEBENGINE_DISABLE_SANDBOX=1.");
}
