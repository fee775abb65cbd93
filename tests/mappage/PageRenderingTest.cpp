// The choice of how the map pages are drawn: OpenGL only where a graphics
// device draws it.
#include "PageRendering.h"

#include "ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

TEST(PageRendering, SoftwareRenderersAreKnownByName)
{
    const struct
    {
        const char *renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa DRI swrast", true},
        {"", true}, // none could be asked
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSoftwareRenderer(QString::fromLatin1(c.renderer)), c.software) << c.renderer;
}

TEST(PageRendering, AGraphicsDeviceIsARenderOrCardNode)
{
    QTemporaryDir dir;
    EXPECT_FALSE(HasGraphicsDevice(dir.filePath("missing")));
    EXPECT_FALSE(HasGraphicsDevice(dir.path()));
    for (const char *node : {"renderD128", "card0"}) {
        QTemporaryDir dri;
        QFile f(dri.filePath(node));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_TRUE(HasGraphicsDevice(dri.path())) << node;
    }
}

// Without a graphics device nothing draws with OpenGL, so the window system's
// OpenGL (its emulation on the processor) is not loaded; a device or a
// renderer the user chose keeps it, and so does the user's own choice of
// the window system's OpenGL.
TEST(PageRendering, TheWindowSystemsOpenGLIsLeftOutOnlyWhereNothingDrawsWithIt)
{
    QTemporaryDir none, dri;
    QFile node(dri.filePath("renderD128"));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    const struct
    {
        QString folder;
        const char *quickBackend;
        const char *integration;
        bool wanted;
        const char *integrationAfter;
    } cases[] = {
        {none.path(), nullptr, nullptr, false, "none"},
        {none.path(), nullptr, "glx", false, "glx"},
        {none.path(), "software", nullptr, true, nullptr},
        {dri.path(), nullptr, nullptr, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + (c.quickBackend ? c.quickBackend : "-") + " " +
                     (c.integration ? c.integration : "-"));
        const ScopedEnvironment quick("QT_QUICK_BACKEND", c.quickBackend);
        const ScopedEnvironment rhi("QSG_RHI_BACKEND", nullptr);
        const ScopedEnvironment device("QMLSCENE_DEVICE", nullptr);
        const ScopedEnvironment integration("QT_XCB_GL_INTEGRATION", c.integration);
        EXPECT_EQ(OpenGLWanted(c.folder), c.wanted);
        if (c.wanted)
            continue; // the engine's shared contexts: only before the application exists
        PrepareRenderingBeforeApplication(c.folder);
        EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray(c.integrationAfter));
        // Once the application exists, the programs it starts get the
        // environment the program was given.
        RestoreRenderingEnvironment();
        EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray(c.integration));
    }
}

// The engine ends a root process whose sandbox is on; any value of
// QTWEBENGINE_DISABLE_SANDBOX or a "--no-sandbox" switch turns it off.
TEST(PageRendering, TheEngineRefusesOnlyARootUserWithTheSandboxOn)
{
    const struct
    {
        unsigned user;
        const char *disable;
        const char *flags;
        QStringList arguments;
        bool refused;
    } cases[] = {
        {0, nullptr, nullptr, {"vexa"}, true},
        {1000, nullptr, nullptr, {"vexa"}, false},
        {0, "1", nullptr, {"vexa"}, false},
        {0, "0", nullptr, {"vexa"}, false},
        {0, nullptr, "--lang=de --no-sandbox", {"vexa"}, false},
        {0, nullptr, "--no-sandboxing", {"vexa", "/routes/--no-sandbox"}, true},
        {0, nullptr, nullptr, {"vexa", "--no-sandbox"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + " " + (c.disable ? c.disable : "-") + " " +
                     (c.flags ? c.flags : "-") + " " + c.arguments.join(' ').toStdString());
        const ScopedEnvironment disable("QTWEBENGINE_DISABLE_SANDBOX", c.disable);
        const ScopedEnvironment flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        EXPECT_EQ(EngineRefusesUser(c.user, c.arguments), c.refused);
    }
}
