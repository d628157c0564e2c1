// Cryptographic primitives the standard security handler needs. The platform supplies them
// (Windows CNG); only RC4, which CNG under Wine does not offer, is implemented here.
#pragma once
#include "ByteSink.h"

namespace ikpdf {

enum class HashAlg { Md5, Sha256, Sha384, Sha512 };

class CryptoProvider {
 public:
  virtual ~CryptoProvider() = default;
  virtual Bytes Hash(HashAlg alg, const uint8_t* data, size_t size) = 0;
  // AES in CBC mode with a key of 16 or 32 bytes. With pad, PKCS#7 padding is added;
  // without it the size must be a multiple of 16.
  virtual Bytes AesCbcEncrypt(const Bytes& key, const uint8_t iv[16], const uint8_t* data, size_t size, bool pad) = 0;
  virtual void Random(uint8_t* out, size_t size) = 0;
  Bytes Hash(HashAlg alg, const Bytes& data) { return Hash(alg, data.data(), data.size()); }
};

// RC4 stream cipher (encryption and decryption are the same operation).
class Rc4 {
 public:
  Rc4(const uint8_t* key, size_t keySize);
  void Apply(uint8_t* data, size_t size);

 private:
  uint8_t s_[256];
  uint8_t i_ = 0, j_ = 0;
};

}  // namespace ikpdf
