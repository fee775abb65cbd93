// The choice of how the map pages are drawn: OpenGL only where a graphics
// device draws it.
#include "PageRendering.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
