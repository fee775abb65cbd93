#pragma once
// How the map pages are drawn. The browser views are composed by the scene
// graph of Qt Quick: on a machine whose OpenGL draws on the processor (no
// graphics device, a virtual display, a remote desktop) its own software
// renderer is much faster than OpenGL emulated in software, for the pages and
// for every repaint of the window that holds them.

#include <QString>
#include <QStringList>

// True for the OpenGL renderers that draw on the processor.
bool IsSoftwareRenderer(const QString &renderer);

// True when the kernel offers a graphics device to render with (a render or
// card node in driFolder).
bool HasGraphicsDevice(const QString &driFolder = QStringLiteral("/dev/dri"));

// True where the program draws with OpenGL at all: a graphics device offers
// it (a node in driFolder), or the user chose a renderer in the environment
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND, QMLSCENE_DEVICE).
bool OpenGLWanted(const QString &driFolder = QStringLiteral("/dev/dri"));

// Before the application object exists. Where OpenGL is wanted, the browser
// engine shares its rendering contexts with the widgets. Elsewhere every page
// is drawn by the software scene graph and nothing draws with OpenGL, so the
// window system's OpenGL is not loaded at all (unless QT_XCB_GL_INTEGRATION
// says otherwise): its emulation on the processor would hold some 40 MiB
// for nothing.
void PrepareRenderingBeforeApplication(const QString &driFolder = QStringLiteral("/dev/dri"));

// Once the application object exists (the window system has read its choice
// of OpenGL): the environment is again what the program was given, so the
// programs it starts (a web browser, a desktop tool) do not inherit the
// choice made for this process.
void RestoreRenderingEnvironment();

// Chooses the software scene graph when OpenGL would be emulated: without a
// graphics device, or when the renderer of the application's shared context
// is a software one. A renderer the user chose in the environment
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND) stands. Called once the application
// object exists and before the first browser view. Returns whether the
// software scene graph was chosen.
bool ChoosePageRendering();

// The browser engine does not start its sandbox for the root user: it ends
// the whole program instead, at its first page. True when it would, for a
// process of `effectiveUser` whose environment and `arguments` leave the
// sandbox on (neither QTWEBENGINE_DISABLE_SANDBOX, whatever its value, nor a
// "--no-sandbox" among QTWEBENGINE_CHROMIUM_FLAGS or the arguments).
bool EngineRefusesUser(unsigned effectiveUser, const QStringList &arguments);
// The same for this process, once the application object exists.
bool EngineRefusesThisProcess();
// What the program tells a user it will not start for.
QString EngineRefusalText();
