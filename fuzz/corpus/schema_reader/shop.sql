-- A small shop: customers, products and their orders.

CREATE TABLE customer (
    id INTEGER NOT NULL,
    name CHAR(40) NOT NULL,
    city CHAR(30),
    credit FLOAT
);

/* Every product the shop sells. */
CREATE TABLE product (
    sku INTEGER NOT NULL,
    title CHAR(60) NOT NULL,   -- as printed on the label
    price FLOAT NOT NULL,
    stock SMALLINT
);

CREATE TABLE orders (
    id INTEGER NOT NULL,
    customer_id INTEGER NOT NULL,
    sku INTEGER NOT NULL,
    quantity INTEGER,
    remark CHAR(80)
);
