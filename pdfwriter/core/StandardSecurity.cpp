#include "StandardSecurity.h"

#include <cstring>

#include "PdfFormat.h"

namespace ikpdf {
namespace {

const uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                              0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                              0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Passwords of the older revisions are PDFDocEncoding bytes; characters beyond Latin-1 cannot occur there.
Bytes PadPassword(const std::string& utf8) {
  std::u16string text = Utf8ToUtf16(utf8);
  Bytes out;
  for (char16_t c : text) {
    if (out.size() == 32) break;
    out.push_back(c <= 0xFF ? static_cast<uint8_t>(c) : '?');
  }
  size_t used = out.size();
  for (size_t i = 0; out.size() < 32; ++i) out.push_back(kPadding[i]);
  (void)used;
  return out;
}

Bytes Utf8Password(const std::string& utf8) {
  Bytes out(utf8.begin(), utf8.end());
  if (out.size() > 127) out.resize(127);
  return out;
}

void Append(Bytes& to, const uint8_t* p, size_t n) { to.insert(to.end(), p, p + n); }
void Append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

}  // namespace

StandardSecurity::StandardSecurity(CryptoProvider& crypto, const SecuritySettings& settings, const Bytes& fileId0,
                                   RandomFn random)
    : crypto_(crypto), settings_(settings), id0_(fileId0), random_(std::move(random)) {
  uint32_t p = 0xFFFFF0C0u;
  if (settings_.method == EncryptionMethod::Rc4_40) p |= 0xF00u;  // bits 9-12 are undefined in revision 2
  if (settings_.allowPrint) p |= 4u | (settings_.method != EncryptionMethod::Rc4_40 ? 0x800u : 0);
  if (settings_.allowModify) p |= 8u | (settings_.method != EncryptionMethod::Rc4_40 ? 0x400u : 0);
  if (settings_.allowCopy) p |= 16u | (settings_.method != EncryptionMethod::Rc4_40 ? 0x200u : 0);
  if (settings_.allowAnnotate) p |= 32u | (settings_.method != EncryptionMethod::Rc4_40 ? 0x100u : 0);
  p_ = static_cast<int32_t>(p);
  if (settings_.ownerPassword.empty()) {
    // Without an owner password anybody could lift the restrictions; a random one nobody knows keeps them.
    uint8_t r[16];
    random_(r, sizeof r);
    static const char hex[] = "0123456789abcdef";
    for (uint8_t b : r) {
      settings_.ownerPassword += hex[b >> 4];
      settings_.ownerPassword += hex[b & 15];
    }
  }
  if (settings_.method == EncryptionMethod::Aes256)
    SetUpAes256();
  else
    SetUpRc4OrAes128();
}

const char* StandardSecurity::MinimumVersion() const {
  switch (settings_.method) {
    case EncryptionMethod::Rc4_40: return "1.4";
    case EncryptionMethod::Aes128: return "1.6";
    default: return "1.7";
  }
}

void StandardSecurity::SetUpRc4OrAes128() {
  const bool r2 = settings_.method == EncryptionMethod::Rc4_40;
  const size_t n = r2 ? 5 : 16;
  // O entry (algorithm 3).
  Bytes h = crypto_.Hash(HashAlg::Md5, PadPassword(settings_.ownerPassword));
  if (!r2)
    for (int i = 0; i < 50; ++i) h = crypto_.Hash(HashAlg::Md5, h.data(), n);
  Bytes okey(h.begin(), h.begin() + n);
  o_ = PadPassword(settings_.userPassword);
  Rc4(okey.data(), n).Apply(o_.data(), o_.size());
  if (!r2) {
    for (int i = 1; i <= 19; ++i) {
      Bytes k = okey;
      for (auto& b : k) b ^= static_cast<uint8_t>(i);
      Rc4(k.data(), n).Apply(o_.data(), o_.size());
    }
  }
  // File key (algorithm 2).
  Bytes in = PadPassword(settings_.userPassword);
  Append(in, o_);
  uint32_t p = static_cast<uint32_t>(p_);
  uint8_t pb[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
                   static_cast<uint8_t>(p >> 24)};
  Append(in, pb, 4);
  Append(in, id0_);
  h = crypto_.Hash(HashAlg::Md5, in);
  if (!r2)
    for (int i = 0; i < 50; ++i) h = crypto_.Hash(HashAlg::Md5, h.data(), n);
  key_.assign(h.begin(), h.begin() + n);
  // U entry (algorithms 4 and 5).
  if (r2) {
    u_.assign(kPadding, kPadding + 32);
    Rc4(key_.data(), n).Apply(u_.data(), u_.size());
  } else {
    Bytes uin(kPadding, kPadding + 32);
    Append(uin, id0_);
    u_ = crypto_.Hash(HashAlg::Md5, uin);
    Rc4(key_.data(), n).Apply(u_.data(), u_.size());
    for (int i = 1; i <= 19; ++i) {
      Bytes k = key_;
      for (auto& b : k) b ^= static_cast<uint8_t>(i);
      Rc4(k.data(), n).Apply(u_.data(), u_.size());
    }
    uint8_t extra[16];
    random_(extra, sizeof extra);
    Append(u_, extra, 16);
  }
}

Bytes StandardSecurity::Hash2B(CryptoProvider& crypto, const std::string& password, const uint8_t* salt,
                               const Bytes& udata) {
  Bytes pw = Utf8Password(password);
  Bytes in = pw;
  Append(in, salt, 8);
  Append(in, udata);
  Bytes k = crypto.Hash(HashAlg::Sha256, in);
  for (int round = 0;; ++round) {
    Bytes k1;
    Bytes unit = pw;
    Append(unit, k);
    Append(unit, udata);
    k1.reserve(unit.size() * 64);
    for (int i = 0; i < 64; ++i) Append(k1, unit);
    Bytes aesKey(k.begin(), k.begin() + 16);
    Bytes e = crypto.AesCbcEncrypt(aesKey, k.data() + 16, k1.data(), k1.size(), false);
    unsigned sum = 0;
    for (int i = 0; i < 16; ++i) sum += e[i];
    HashAlg next = sum % 3 == 0 ? HashAlg::Sha256 : sum % 3 == 1 ? HashAlg::Sha384 : HashAlg::Sha512;
    k = crypto.Hash(next, e);
    if (round >= 63 && e.back() <= static_cast<unsigned>(round + 1 - 32)) break;
  }
  k.resize(32);
  return k;
}

void StandardSecurity::SetUpAes256() {
  key_.resize(32);
  random_(key_.data(), 32);
  uint8_t salts[32];
  random_(salts, sizeof salts);
  const uint8_t zeroIv[16] = {0};
  Bytes none;
  u_ = Hash2B(crypto_, settings_.userPassword, salts, none);
  Append(u_, salts, 16);
  Bytes ukey = Hash2B(crypto_, settings_.userPassword, salts + 8, none);
  ue_ = crypto_.AesCbcEncrypt(ukey, zeroIv, key_.data(), 32, false);
  o_ = Hash2B(crypto_, settings_.ownerPassword, salts + 16, u_);
  Append(o_, salts + 16, 16);
  Bytes okey = Hash2B(crypto_, settings_.ownerPassword, salts + 24, u_);
  oe_ = crypto_.AesCbcEncrypt(okey, zeroIv, key_.data(), 32, false);
  uint8_t perms[16];
  uint32_t p = static_cast<uint32_t>(p_);
  for (int i = 0; i < 4; ++i) perms[i] = static_cast<uint8_t>(p >> (8 * i));
  for (int i = 4; i < 8; ++i) perms[i] = 0xFF;
  perms[8] = 'T';
  perms[9] = 'a';
  perms[10] = 'd';
  perms[11] = 'b';
  random_(perms + 12, 4);
  perms_ = crypto_.AesCbcEncrypt(key_, zeroIv, perms, 16, false);
}

std::string StandardSecurity::EncryptDictionary() const {
  std::string d;
  switch (settings_.method) {
    case EncryptionMethod::Rc4_40:
      d = "<< /Filter /Standard /V 1 /R 2 /Length 40";
      break;
    case EncryptionMethod::Aes128:
      d = "<< /Filter /Standard /V 4 /R 4 /Length 128 /CF << /StdCF << /CFM /AESV2 /AuthEvent /DocOpen /Length 16 "
          ">> >> /StmF /StdCF /StrF /StdCF /EncryptMetadata true";
      break;
    case EncryptionMethod::Aes256:
      d = "<< /Filter /Standard /V 5 /R 6 /Length 256 /CF << /StdCF << /CFM /AESV3 /AuthEvent /DocOpen /Length 32 "
          ">> >> /StmF /StdCF /StrF /StdCF /EncryptMetadata true /OE " +
          HexString(oe_) + " /UE " + HexString(ue_) + " /Perms " + HexString(perms_);
      break;
  }
  d += " /O " + HexString(o_) + " /U " + HexString(u_) + " /P " + std::to_string(p_) + " >>";
  return d;
}

Bytes StandardSecurity::Encrypt(int num, const uint8_t* data, size_t size) {
  if (settings_.method == EncryptionMethod::Aes256) {
    uint8_t iv[16];
    random_(iv, 16);
    Bytes out(iv, iv + 16);
    Append(out, crypto_.AesCbcEncrypt(key_, iv, data, size, true));
    return out;
  }
  Bytes in = key_;
  uint8_t ob[5] = {static_cast<uint8_t>(num), static_cast<uint8_t>(num >> 8), static_cast<uint8_t>(num >> 16), 0, 0};
  Append(in, ob, 5);
  const bool aes = settings_.method == EncryptionMethod::Aes128;
  if (aes) Append(in, reinterpret_cast<const uint8_t*>("sAlT"), 4);
  Bytes h = crypto_.Hash(HashAlg::Md5, in);
  size_t n = key_.size() + 5 > 16 ? 16 : key_.size() + 5;
  Bytes objKey(h.begin(), h.begin() + n);
  if (aes) {
    uint8_t iv[16];
    random_(iv, 16);
    Bytes out(iv, iv + 16);
    Append(out, crypto_.AesCbcEncrypt(objKey, iv, data, size, true));
    return out;
  }
  Bytes out(data, data + size);
  Rc4(objKey.data(), n).Apply(out.data(), out.size());
  return out;
}

}  // namespace ikpdf
