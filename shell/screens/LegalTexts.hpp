/*
 * Holds two texts, a privacy policy and terms of use, each in Croatian and English, as
 * compile-time string constants. Each is one long literal made of adjacent pieces that the
 * compiler joins without adding anything, so spaces and line breaks have to be inside the quotes.
 * Headings are marked with bold tags, so the text needs a display that reads rich text. Being
 * inline, a constant is one shared object however many sources include the header.
 */
#pragma once
// The built-in legal texts of the about windows. These are placeholders, marked as samples;
// the product's owners supply the real wording, maker and authority.
namespace Orvalis::LegalTexts {

// Same five sections in the same order as the English policy, so a change to one belongs in the
// other. The square brackets mark details still to be filled in. Where a sentence runs over
// several pieces, the space before the closing quote keeps the words apart, as after "kartice
// vjernosti,".
inline constexpr const char* PRIVACY_POLICY_HR =
    "<b>[UZORAK TEKSTA]</b>\n\n"
    "<b>Pravila privatnosti aplikacije Orvalis</b>\n\n"
    "Ovo je uzorak teksta koji stoji na mjestu pravila privatnosti. Pravi tekst dostavlja vlasnik proizvoda.\n\n"
    "<b>1. Voditelj obrade</b>\n[Naziv tvrtke], [adresa], [matični broj]. Kontakt: [adresa e-pošte].\n\n"
    "<b>2. Koje podatke aplikacija čuva</b>\nOmiljene trgovce, filtre, popise za kupnju, kartice vjernosti, "
    "račune i jamstva te postavke. Ti podaci čuvaju se na uređaju; kad ste prijavljeni, kopija se sprema uz "
    "vaš korisnički račun.\n\n"
    "<b>3. Lokacija</b>\nAko to dopustite, lokacija uređaja koristi se za prikaz obližnjih trgovina i ponuda.\n\n"
    "<b>4. Analitika</b>\nAplikacija bilježi korištenje svojih dijelova kako bi se mogla poboljšati.\n\n"
    "<b>5. Vaša prava</b>\nMožete zatražiti uvid, ispravak ili brisanje podataka te se obratiti nadležnom "
    "tijelu za zaštitu osobnih podataka: [naziv tijela].\n\n"
    "<b>[KRAJ UZORKA]</b>";

// Section 2 names the kinds of data the app keeps and where, so it has to follow any change in
// what is stored.
inline constexpr const char* PRIVACY_POLICY_EN =
    "<b>[SAMPLE TEXT]</b>\n\n"
    "<b>Orvalis privacy policy</b>\n\n"
    "This is a sample text standing in for the privacy policy. The product's owners supply the real text.\n\n"
    "<b>1. Controller</b>\n[Company name], [address], [registration number]. Contact: [e-mail address].\n\n"
    "<b>2. What the app keeps</b>\nFavourite retailers, filters, shopping lists, loyalty cards, invoices and "
    "guarantees, and settings. They are kept on the device; while you are signed in, a copy is stored with your "
    "account.\n\n"
    "<b>3. Location</b>\nIf you allow it, the device's location is used to show nearby stores and offers.\n\n"
    "<b>4. Analytics</b>\nThe app records the use of its parts so that it can be improved.\n\n"
    "<b>5. Your rights</b>\nYou may ask to see, correct or delete your data and turn to the data-protection "
    "authority: [authority name].\n\n"
    "<b>[END OF SAMPLE]</b>";

// Four sections, matching the English terms one to one. The letters with diacritics stand in the
// source as they are, so the file's encoding has to be kept when it is edited.
inline constexpr const char* TERMS_OF_USE_HR =
    "<b>[UZORAK TEKSTA]</b>\n\n"
    "<b>Uvjeti korištenja aplikacije Orvalis</b>\n\n"
    "Ovo je uzorak teksta koji stoji na mjestu uvjeta korištenja. Pravi tekst dostavlja vlasnik proizvoda.\n\n"
    "<b>1. Pružatelj usluge</b>\n[Naziv tvrtke], [adresa], [matični broj].\n\n"
    "<b>2. Sadržaj</b>\nPonude, akcije, katalozi i radna vremena dolaze od trgovaca; za njihovu točnost "
    "odgovaraju trgovci.\n\n"
    "<b>3. Korisnički račun</b>\nZa prijavu su potrebni adresa e-pošte i lozinka. Račun možete izbrisati u "
    "svakom trenutku.\n\n"
    "<b>4. Izmjene</b>\nUvjeti se mogu mijenjati; važeća inačica uvijek je dostupna u aplikaciji.\n\n"
    "<b>[KRAJ UZORKA]</b>";

// The blank line between sections comes from the double line break at the end of each section; the
// single one after a heading starts its body on the next line.
inline constexpr const char* TERMS_OF_USE_EN =
    "<b>[SAMPLE TEXT]</b>\n\n"
    "<b>Orvalis terms of use</b>\n\n"
    "This is a sample text standing in for the terms of use. The product's owners supply the real text.\n\n"
    "<b>1. Provider</b>\n[Company name], [address], [registration number].\n\n"
    "<b>2. Content</b>\nOffers, promotions, catalogues and working hours come from the retailers, who answer for "
    "their accuracy.\n\n"
    "<b>3. Account</b>\nSigning in takes an e-mail address and a password. You may delete your account at any "
    "time.\n\n"
    "<b>4. Changes</b>\nThe terms may change; the version in force is always available in the app.\n\n"
    "<b>[END OF SAMPLE]</b>";

}  // namespace Orvalis::LegalTexts
