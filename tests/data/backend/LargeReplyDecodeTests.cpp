// Large answers decode on a worker thread: the records come back whole on the main thread, a
// broken large answer is reported as undecodable, and a module closed meanwhile hears nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "data/models/Product.hpp"

namespace {

using Orvalis::Database::Models::Product;
using Products = std::vector<std::shared_ptr<Product>>;

// A reply of products, at least `bytes` long.
std::string LargeReply(std::size_t bytes) {
    std::string json = "[";
    for (int i = 0; json.size() < bytes; ++i)
        json += (i ? "," : "") + std::string(R"({"Id":)") + std::to_string(i) +
                R"(,"Name":"Proizvod s dugim imenom za popunu","Description":"Opis koji zauzima mjesto u odgovoru",)"
                R"("PromoPrice":131072.01})";
    return json + "]";
}

class LargeReplyDecodeTests : public Testing::BackendFixture {};

TEST_F(LargeReplyDecodeTests, ALargeAnswerComesBackWholeOnTheMainThread) {
    DatabaseContext* client = MakeClient();
    std::string reply = LargeReply(DatabaseContext::WORKER_DECODE_BYTES * 4);
    server.SetJson("GET", "/api/promotions/products", reply);
    std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id calledOn;
    Products received;
    client->GET<Products>("promotions/products", "", [&](Products page) {
        calledOn = std::this_thread::get_id();
        received = std::move(page);
    }, nullptr);
    ASSERT_TRUE(Pump([&] { return !received.empty(); }));
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(received.back()->Id + 1, static_cast<int>(received.size()));
    EXPECT_EQ(received[0]->PromoPrice->ToString(), "131072.01");
}

TEST_F(LargeReplyDecodeTests, ABrokenLargeAnswerIsUndecodableAndAClosedClientHearsNothing) {
    DatabaseContext* client = MakeClient();
    std::string reply = LargeReply(DatabaseContext::WORKER_DECODE_BYTES * 2);
    reply.pop_back();  // the closing bracket
    server.SetJson("GET", "/api/promotions/products", reply);
    std::string undecodable;
    bool completed = false, failed = false;
    client->GET<Products>(
        "promotions/products", "", [&](Products) { completed = true; }, [&](const std::string&) { failed = true; },
        [&](const std::string& error) { undecodable = error; });
    ASSERT_TRUE(Pump([&] { return !undecodable.empty(); }));
    EXPECT_FALSE(completed);
    EXPECT_FALSE(failed);

    server.SetJson("GET", "/api/promotions/products", LargeReply(DatabaseContext::WORKER_DECODE_BYTES * 8));
    client->GET<Products>("promotions/products", "", [&](Products) { completed = true; }, nullptr);
    ASSERT_TRUE(Pump([&] { return server.RequestsTo("GET", "/api/promotions/products").size() == 2; }));
    // Closing a module stops the request, also while its answer is on a worker.
    driver->RunUntil([&] { return player->WorkInFlight() > 0; }, 200);
    client->StopAllRequests();
    driver->Step(60);
    EXPECT_FALSE(completed);
}

}  // namespace
