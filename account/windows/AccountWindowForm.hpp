#pragma once
// The forms of the account window.
namespace Orvalis::UI::Windows {

enum class AccountWindowForm : int { None = 0, Register = 1, LogIn = 2, ResetPassword = 3, Settings = 4 };

}  // namespace Orvalis::UI::Windows
