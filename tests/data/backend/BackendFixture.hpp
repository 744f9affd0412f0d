#pragma once
// A headless player with the backend client on its scene, pointed at a loopback test server,
// as the app builds it: configuration set first, creation hooks after.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Texture2D.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

namespace Testing {

class BackendFixture : public PlayerFixture {
protected:
    using DatabaseContext = Orvalis::Database::Controller::DatabaseContext;
    using EnvironmentMode = Orvalis::Database::Controller::EnvironmentMode;

    // Makes the client with the server as the production backend (mode left at its default,
    // Development) unless the caller changes the fields in `configure`.
    template <class F>
    DatabaseContext* MakeClient(F configure) {
        Engine::BuildScope scope;
        Engine::SceneObject* object = MakeObject("DatabaseContext");
        DatabaseContext* context = object->AddComponent<DatabaseContext>();
        context->productionWebUrl = server.Url("/web");
        context->productionBackendUrl = server.BaseUrl();
        context->stagingWebUrl = server.Url("/staging-web");
        context->stagingBackendUrl = server.Url("/staging");
        configure(*context);
        return context;
    }
    DatabaseContext* MakeClient() {
        return MakeClient([](DatabaseContext&) {});
    }

    // A small opaque PNG.
    static std::vector<unsigned char> PngBytes(int width = 4, int height = 2) {
        Engine::Texture2D texture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) texture.SetPixel32(x, y, Engine::Color32(200, 100, 50, 255));
        texture.Apply();
        auto bytes = texture.EncodeToPNG();
        return {bytes.begin(), bytes.end()};
    }

    void ServePng(const std::string& path, int width = 4, int height = 2) {
        server.SetBytes("GET", path, PngBytes(width, height), "image/png");
    }

    bool Pump(const std::function<bool()>& condition, int maxFrames = 600) { return driver->RunUntil(condition, maxFrames); }

    TestServer server;
};

}  // namespace Testing
