// Hashes, AES and random bytes from Windows CNG (bcrypt).
#pragma once
#include "../core/Crypto.h"

namespace ikpdf {

class CngCrypto : public CryptoProvider {
 public:
  Bytes Hash(HashAlg alg, const uint8_t* data, size_t size) override;
  Bytes AesCbcEncrypt(const Bytes& key, const uint8_t iv[16], const uint8_t* data, size_t size, bool pad) override;
  void Random(uint8_t* out, size_t size) override;
  using CryptoProvider::Hash;
};

}  // namespace ikpdf
