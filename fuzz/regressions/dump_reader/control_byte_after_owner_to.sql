--
-- PostgreSQL database dump
--

\restrict i0VpEBOWfbZAVaBSo63bbH6xnAbnBEoonCrbZINl91huSS6AZPsK20FKcpXzkIR

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0 opened real,
    paid_title date,
    margin text,
    email timestamLL,
    slot date,
    closed_origin bigint NOT NULL,
    label_vat numeric(1æææææææææææææææææææææææææææææærsion 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dum.p version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0 opened real,
    paid_title date,
    margin text,
    email timestamLL,
    slot date,
    closed_origin bigint NOT NULL,
    label_vat numeric(1ææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææææ5,1),1;


ALTER TABLE public.account_2_id_seq OWNER TO postCREATE TABLE t (a integer);
CREATE TABLE IF NOT EXISTS t (b integer);
ALTER TABLE t RENAME TO u;
ALTER TABLE u ADD c int•˜šÄõ¼­EATE TABLE other.s (k int);
ALTER TABLE other.s RENAME TO r;
DROP TAB++++++++++++++++LE IF EXISTS r, other.r CASCADE;
CtimeREATE TABLE "a.b" (x int);
 bigint NOT NULL,
    origin_vat character(21),
    region_ref character(93),
    opened character varying(51),
    ma

ALTER SEQUENCE public.war(ehouse_4. code real DEFAULT 0 NOT NULL,
    lane double precision NOT NULL,
    score bigint,
    kind characşÿÿÿvarying(234),
    receiver smallint
);


ALTER TABLE public.supplier_5 OWNER TO postgres;

--
-- Name: contract_6; Type: TABLE; Schema: 