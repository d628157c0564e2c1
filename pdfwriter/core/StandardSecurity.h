// The standard security handler of PDF: user and owner passwords, permission flags,
// and the encryption of every string and stream of the file.
#pragma once
#include <functional>
#include <string>

#include "Crypto.h"

namespace ikpdf {

enum class EncryptionMethod {
  Rc4_40,   // revision 2: for readers of the oldest compatibility level only
  Aes128,   // revision 4, AESV2
  Aes256    // revision 6, AESV3
};

struct SecuritySettings {
  std::string userPassword;   // UTF-8; empty: the file opens without a password
  std::string ownerPassword;  // UTF-8; empty: a random owner password nobody knows
  bool allowPrint = true;
  bool allowModify = true;
  bool allowCopy = true;
  bool allowAnnotate = true;
  EncryptionMethod method = EncryptionMethod::Aes128;
};

class StandardSecurity {
 public:
  // random supplies the salts, keys and initialisation vectors (deterministic in test mode).
  using RandomFn = std::function<void(uint8_t*, size_t)>;
  StandardSecurity(CryptoProvider& crypto, const SecuritySettings& settings, const Bytes& fileId0, RandomFn random);

  // The body of the /Encrypt dictionary ("<< ... >>").
  std::string EncryptDictionary() const;
  // Encrypts the bytes of a string or a stream of object `num` (generation 0).
  Bytes Encrypt(int num, const uint8_t* data, size_t size);
  Bytes Encrypt(int num, const Bytes& data) { return Encrypt(num, data.data(), data.size()); }
  int32_t Permissions() const { return p_; }
  // Lowest PDF version whose readers understand this encryption ("1.4", "1.6", "1.7").
  const char* MinimumVersion() const;
  bool NeedsExtensionLevel() const { return settings_.method == EncryptionMethod::Aes256; }
  const Bytes& FileKey() const { return key_; }

  // Algorithm 2.B of ISO 32000-2 (exposed for tests).
  static Bytes Hash2B(CryptoProvider& crypto, const std::string& password, const uint8_t* salt, const Bytes& udata);

 private:
  void SetUpRc4OrAes128();
  void SetUpAes256();

  CryptoProvider& crypto_;
  SecuritySettings settings_;
  Bytes id0_;
  RandomFn random_;
  int32_t p_ = 0;
  Bytes key_, o_, u_, oe_, ue_, perms_;
};

}  // namespace ikpdf
