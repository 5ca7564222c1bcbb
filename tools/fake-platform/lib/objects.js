// The object store behind presigned URLs. A presigned URL carries a one-time
// signature bound to the method and the key and expires like the real store's;
// transfers go straight from the page, without bearer token.

import { randomBytes } from "node:crypto";

export const OBJECTS_PREFIX = "/__objects/";
const LIFETIME_MS = 15 * 60 * 1000;

export class ObjectStore {
  constructor() {
    /** Set once the server listens; presigned URLs point back at it. */
    this.baseUrl = "";
    /** @type {Map<string, { bytes: Buffer, contentType: string }>} */
    this.objects = new Map();
    /** @type {Map<string, { method: string, key: string, expires: number, requiredHeaders: Record<string, string> }>} */
    this.signatures = new Map();
  }

  /**
   * A URL for one PUT of `key`. `requiredHeaders` must come with the upload,
   * as a store that signs headers demands.
   */
  presignUpload(key, { requiredHeaders = {} } = {}) {
    return this.sign("PUT", key, requiredHeaders);
  }

  /** A URL for GETs of `key` until it expires. */
  presignDownload(key) {
    return this.sign("GET", key, {});
  }

  put(key, bytes, contentType = "application/octet-stream") {
    this.objects.set(key, { bytes: Buffer.from(bytes), contentType });
  }

  get(key) {
    return this.objects.get(key);
  }

  delete(key) {
    return this.objects.delete(key);
  }

  keys() {
    return [...this.objects.keys()];
  }

  clear() {
    this.objects.clear();
    this.signatures.clear();
  }

  sign(method, key, requiredHeaders) {
    const signature = randomBytes(16).toString("hex");
    const expires = Date.now() + LIFETIME_MS;
    this.signatures.set(signature, { method, key, expires, requiredHeaders });
    const path = key.split("/").map(encodeURIComponent).join("/");
    return `${this.baseUrl}${OBJECTS_PREFIX}${path}?X-Signature=${signature}&X-Expires=${expires}`;
  }

  /**
   * Serve a transfer; `path` starts with OBJECTS_PREFIX.
   * @returns {{ status: number, text?: Buffer | string, headers?: Record<string, string> }}
   */
  serve(method, path, query, headers, body) {
    let key;
    try {
      key = decodeURIComponent(path.slice(OBJECTS_PREFIX.length));
    } catch {
      return denied(400, "Bad key");
    }
    const grant = this.signatures.get(query.get("X-Signature") ?? "");
    const signedMethod = method === "HEAD" ? "GET" : method;
    if (!grant || grant.key !== key || grant.method !== signedMethod) return denied(403, "SignatureDoesNotMatch");
    if (Date.now() > grant.expires) return denied(403, "Request has expired");

    if (signedMethod === "PUT") {
      for (const [name, value] of Object.entries(grant.requiredHeaders)) {
        if (headers[name.toLowerCase()] !== value) return denied(403, "SignatureDoesNotMatch");
      }
      // An upload URL is good for one object, as the page is expected to ask anew.
      this.signatures.delete(query.get("X-Signature"));
      this.put(key, body, headers["content-type"] ?? "application/octet-stream");
      return { status: 200 };
    }
    const object = this.objects.get(key);
    if (!object) return denied(404, "NoSuchKey");
    return {
      status: 200,
      text: method === "HEAD" ? "" : object.bytes,
      headers: { "Content-Type": object.contentType, "Content-Length": String(object.bytes.length) },
    };
  }
}

function denied(status, code) {
  return { status, text: `<Error><Code>${code}</Code></Error>`, headers: { "Content-Type": "application/xml" } };
}
