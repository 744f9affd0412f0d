/*
 * Answers an authorised request when no account manager overrides it, with an already completed
 * failure and without calling the request maker.
 */
#include "data/account/IAccountService.hpp"

namespace Orvalis::ApplicationManagement {

Engine::Task<AuthorisedReply> IAccountService::SendAuthorised(RequestMaker) {
    AuthorisedReply reply;
    reply.Error = "No account";
    return Engine::CompletedTask(std::move(reply));
}

}  // namespace Orvalis::ApplicationManagement
