// The one HTTP client against a local server: bodies and their limits, a HEAD request, and an
// exception from the progress function carried out of the library's C code.
#include "workspace/http_client.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "support/http_server.h"

namespace qy {
namespace {

using Outcome = HttpResponse::Outcome;

TEST(HttpClient, BodiesLimitsHeadRequestsAndFailures) {
  const std::string text(5000, 'x');
  test::HttpServer server(200, text);
  HttpRequest request;
  request.address = server.Address();
  HttpResponse r = HttpGet(request);
  EXPECT_EQ(r.outcome, Outcome::Ok);
  EXPECT_EQ(std::string(r.body.begin(), r.body.end()), text);

  request.maxBytes = 5000;  // exactly the body: taken
  EXPECT_EQ(HttpGet(request).outcome, Outcome::Ok);
  request.maxBytes = 4999;
  EXPECT_EQ(HttpGet(request).outcome, Outcome::TooLarge);
  request.maxBytes = 32;  // only the start is wanted
  request.enoughAtLimit = true;
  r = HttpGet(request);
  EXPECT_EQ(r.outcome, Outcome::Ok);
  EXPECT_EQ(r.body.size(), 32u);

  HttpRequest head;
  head.address = server.Address();
  head.headOnly = true;
  r = HttpGet(head);
  EXPECT_EQ(r.outcome, Outcome::Ok);
  EXPECT_TRUE(r.body.empty());

  test::HttpServer missing(404, "gone");
  head.address = missing.Address();
  r = HttpGet(head);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_NE(r.error.find("404"), std::string::npos) << r.error;
  HttpRequest ftp;
  ftp.address = "ftp://127.0.0.1/";
  EXPECT_EQ(HttpGet(ftp).outcome, Outcome::Failed);
}

TEST(HttpClient, WhatTheProgressFunctionThrowsIsThrownByTheCaller) {
  test::HttpServer server(200, std::string(5000, 'x'));
  HttpRequest request;
  request.address = server.Address();
  request.progress = [](std::uint64_t, std::uint64_t) { throw std::bad_alloc(); };
  EXPECT_THROW(HttpGet(request), std::bad_alloc);
  // The library is left usable.
  request.progress = nullptr;
  EXPECT_EQ(HttpGet(request).outcome, Outcome::Ok);
}

}  // namespace
}  // namespace qy
