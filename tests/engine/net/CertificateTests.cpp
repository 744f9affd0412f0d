#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.hpp"
#include "engine/net/WebRequest.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

using namespace Engine;

namespace {

class CertificateTest : public Testing::PlayerFixture {
protected:
    Testing::TestServer tls{Testing::TestServer::Scheme::Https};

    void Finish(WebRequest& request) {
        WebRequest::SendOperation sending = request.Send();  // polled, not awaited
        ASSERT_TRUE(driver->RunUntil([&] { return request.IsDone(); }, 60));
    }
};

// The server's certificate is self-signed, so the standard verification must refuse it, and a
// check that would wave everything through never gets the chance to.
TEST_F(CertificateTest, AnAcceptingCheckCannotAdmitAnUntrustedServer) {
    tls.SetText("GET", "/secret", "must not arrive");
    int checks = 0;
    WebRequest checked = WebRequest::Get(tls.Url("/secret"));
    checked.SetCertificateCheck([&](const CertInfo&) {
        ++checks;
        return true;
    });
    WebRequest plain = WebRequest::Get(tls.Url("/secret"));

    Finish(checked);
    Finish(plain);

    for (WebRequest* request : {&checked, &plain}) {
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->Error().rfind("Unable to complete SSL connection", 0), 0u) << request->Error();
        EXPECT_TRUE(request->Bytes().empty());
    }
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(tls.RequestCount(), 0);
}

}  // namespace
